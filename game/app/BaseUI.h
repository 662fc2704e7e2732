#pragma once
// BaseUI: a view placed on an object of a GUI template. At creation it registers every button (inactive ones too),
// every active toggle and every active input field below its object, and their events reach its virtual handlers,
// whatever screen state owns the GUI. An event no handler takes is an error line naming the control. A button whose
// name holds "PullData" refreshes the tuning sheets.
//
// Main thread only.

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Finder.h"
#include "framework/core/QBBehaviour.h"
#include "framework/util/EngineExtensions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Toggle;
class InputField;
class Graphic;
class RichTextLabel;
} // namespace Engine

namespace VUDaza
{

class BaseUI : public QBTools::QBBehaviour
{
public:
    void OnCreate() override;

    // Registers the controls below `root` not yet registered; a second registration is an error line when logError.
    void RegisterUICallback(const Engine::Ptr<Engine::SceneObject>& root, bool logError);
    // Takes this view's listener off the active registered controls below `root`; an unregistered one is an error
    // line when logError.
    void UnregisterCallback(const Engine::Ptr<Engine::SceneObject>& root, bool logError);

    // Control handlers; true means handled.
    virtual bool OnUIButton(const Engine::Ptr<Engine::Button>& button);
    virtual bool OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on);
    virtual bool OnUIInputField(const Engine::Ptr<Engine::InputField>& inputField, const std::string& text);
    // Takes the view's parts; run at creation after the registration.
    virtual void FindComponents() {}

    // The object `name` below root (the view's object by default), its activation set to setActive; reported when
    // missing.
    bool FindSceneObject(Engine::Ptr<Engine::SceneObject>& obj, std::string_view name, bool setActive,
                         const Engine::Ptr<Engine::SceneObject>& root = nullptr);
    // The component T of the object `name` below root; reported as "<name>.<type>" when missing.
    template <class T>
    bool FindComponent(Engine::Ptr<T>& comp, std::string_view name, std::optional<bool> setActive = std::nullopt,
                       const Engine::Ptr<Engine::SceneObject>& root = nullptr)
    {
        return QBTools::Finder::FindComponent<T>(comp, root ? root : GetSceneObject(), name, setActive);
    }
    void DeactivateObject(std::string_view name);
    void DeactivateObjectC(std::string_view name);
    static void SetActive(const Engine::Ptr<Engine::SceneObject>& obj, bool active);
    static void SetActive(const Engine::Ptr<Engine::Component>& comp, bool active);
    static void SetText(const Engine::Ptr<Engine::RichTextLabel>& label, const std::string& text, bool localize);
    static void SetColor(const Engine::Ptr<Engine::Graphic>& graphic, const Engine::Color& color);
    // The component's world position over the screen size; zero for none.
    static Engine::Vector2 GetRelativePosition(const Engine::Ptr<Engine::Component>& comp);

    const std::vector<Engine::Ptr<Engine::Button>>& RegisteredButtons() const { return m_RegisteredButtons; }

protected:
    void OnButtonInternal(const Engine::Ptr<Engine::Button>& button);
    void OnToggleInternal(const Engine::Ptr<Engine::Toggle>& toggle, bool on);
    void OnInputFieldInternal(const Engine::Ptr<Engine::InputField>& inputField, const std::string& text);

    std::vector<Engine::Ptr<Engine::Button>> m_RegisteredButtons;
    std::vector<Engine::Ptr<Engine::Toggle>> m_RegisteredToggles;
    std::vector<Engine::Ptr<Engine::InputField>> m_RegisteredInputFields;
};

} // namespace VUDaza
