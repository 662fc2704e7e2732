#pragma once
// A headless player with the application root on "CoreSystems": from the first frame on, the root's manager array
// runs the real input manager of the singleton table every frame. On-screen controls are hit rectangles answered
// through the UIWrapper hooks.

#include "engine/base/Rect.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/MobileMain.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/input/Uninput.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

namespace UninputTests
{

using QBTools::Uninput;

// On-screen controls as rectangles of screen pixels.
struct FakeControls
{
    std::vector<Engine::Rect> rects;

    bool Hit(const Engine::Vector2& point) const
    {
        for (const Engine::Rect& r : rects)
            if (r.Contains(point)) return true;
        return false;
    }

    // Fills the three hooks of UIWrapper: an event system exists; a pointer is over a control when the platform's
    // touch of that finger (or the mouse) lies in a rectangle.
    void Install() const
    {
        using QBTools::UI::UIWrapper;
        UIWrapper::SetCurrentEventSystemIsNull(UIWrapper::CurrentEventSystemIsNullDlg([] { return false; }));
        UIWrapper::SetIsPointerOverUi(UIWrapper::IsPointerOverUiDlg(
            [this]
            {
                const Engine::Vector3 mouse = Engine::Input::MousePosition();
                return Hit(Engine::Vector2(mouse.x, mouse.y));
            }));
        UIWrapper::SetIsPointerOverUiWithParam(UIWrapper::IsPointerOverUiWithParamDlg(
            [this](int pointerId)
            {
                for (int i = 0; i < Engine::Input::TouchCount(); ++i)
                {
                    const Engine::Touch touch = Engine::Input::GetTouch(i);
                    if (touch.fingerId == pointerId) return Hit(touch.position);
                }
                return false;
            }));
    }
};

class UninputFixture : public QuorvaneTest::PlayerTest
{
protected:
    UninputFixture() { StartRoot(); }
    ~UninputFixture() override
    {
        Uninput::ResetForTests();
        QBTools::UI::UIWrapper::ResetForTests();
    }

    // The root on "CoreSystems"; it makes the input manager in its first frame unless a static accessor made it
    // earlier. The manager reads the platform and the screen dpi when it starts.
    void StartRoot()
    {
        const Engine::Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("CoreSystems");
        holder->AddComponent<QBTools::MobileMain>();
    }

    // The final table as "<Phase><FingerID>[*]" per live record, '*' marking Moved: "Moved0* Stationary3".
    static std::string TableText()
    {
        std::string text;
        const Uninput::TouchTable& touches = Uninput::Touches();
        for (int i = 0; i < Uninput::TouchCount(); ++i)
        {
            const Uninput::STouch& t = touches[static_cast<size_t>(i)];
            if (!text.empty()) text += ' ';
            text += Engine::EnumName(t.Phase) + std::to_string(t.FingerID) + (t.Moved ? "*" : "");
        }
        return text;
    }

    FakeControls m_Controls;
};

} // namespace UninputTests
