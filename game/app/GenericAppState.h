#pragma once
// GenericAppState: the base of every state of the application and game state machines. A state has at most one GUI,
// cloned from the template m_GuiPath + name of the resource folder UI under the named root "Canvas" and named after
// the state. Every active button, toggle and input field of that GUI is registered when it loads: their events reach
// OnUIButton, OnUIToggle and OnUIInputField (state renderers first), never while the state is over, so subclasses
// react to a control by its object name. While another state stands in front the GUI stays (Active), greys out on
// layer 20 "UIInactive" (Inactive) or hides (Hidden). A node whose name contains "Scalable" is scaled by
// Main::ScreenSizeRatio from its authored scale, again at every screen-resolution change.
//
// Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/FSMState.h"
#include "framework/util/EngineExtensions.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Toggle;
class InputField;
} // namespace Engine

namespace QBTools
{
class AssetManager;
class ContextManager;
} // namespace QBTools

namespace VUDaza
{

class StateRenderer;

class GenericAppState : public QBTools::FSMState
{
public:
    QB_NESTED_ENUM(EBackBehaviour, int, Active = 0, Inactive = 1, Hidden = 2)
    QB_NESTED_ENUM(EScreenOri, int, Portrait = 0, Landscape = 1, Undefined = 2)

    // Called with a button's object name.
    using ButtonSoundDlg = Engine::Delegate<void(std::string_view btnName)>;

    // The click hook, called with the name of every pressed button of a screen; none until the sound catalogue
    // installs its click (SoundPlayer::InitSoundManager).
    static ButtonSoundDlg& PlayButtonSound()
    {
        static ButtonSoundDlg hook;
        return hook;
    }
    // Set by MarkGameParentFsm, cleared when the game's application state exits.
    static Engine::Ptr<QBTools::FSM>& GameParentFsm();

    // The layer of a greyed-out GUI and of a live one.
    static constexpr int c_InactiveLayer = 20;
    static constexpr int c_UiLayer = 5;

    GenericAppState();
    explicit GenericAppState(const Engine::Value& reference);

    // FSMState's step, then the multi-user context manager is taken (the first state ever initialised creates it).
    void Initialize() override;
    // FSMState's step, then the GUI is unloaded.
    void Shutdown() override;
    // Clears the over flag and follows screen-resolution changes; unloading the GUI is left to the subclasses.
    void Enter() override;
    void Exit() override;
    void FrontToBack() override;
    void BackToFront() override;

    // Control handlers; true means handled. The base offers the control to the active state renderers in list
    // order (the button hook PlayButtonSound runs first for buttons).
    virtual bool OnUIButton(const Engine::Ptr<Engine::Button>& button);
    virtual bool OnUIToggle(const Engine::Ptr<Engine::Toggle>& toggle, bool on);
    virtual bool OnUIInputField(const Engine::Ptr<Engine::InputField>& inputField, const std::string& text);
    // Loads the GUI now and keeps it hidden until LoadGui.
    virtual void PreloadGui();
    // The GUI was loaded, its controls registered and "Scalable" scaled.
    virtual void OnGuiLoaded(const std::string& name) { (void)name; }
    virtual void OnSubGuiLoaded(const Engine::Ptr<Engine::SceneObject>& subGui, const std::string& name)
    {
        (void)subGui;
        (void)name;
    }
    virtual void OnLandscapeChanged(bool landscape) { (void)landscape; }
    virtual void OnActivateGui(bool shown) { (void)shown; }

    // The preloaded GUI, or LoadGui(the reference's text).
    bool LoadGui();
    // Clones m_GuiPath + name under "Canvas" as the state's GUI (a second GUI is a warning and false; an inactive
    // template is activated with a warning), registers its controls, scales "Scalable", then OnGuiLoaded.
    bool LoadGui(const std::string& name);
    // A clone of folder/path+name under `parent` (local values kept), named `name`; none, reported, when missing.
    Engine::Ptr<Engine::SceneObject> LoadGui(const Engine::Value& folder, const std::string& path,
                                             const std::string& name, const Engine::Ptr<Engine::Node>& parent);
    // Clones m_GuiPath + name under the GUI (its controls not registered), then OnSubGuiLoaded; false without GUI.
    bool LoadSubGui(const std::string& name);
    // Unregisters the controls and destroys the GUI.
    void UnloadGui();
    // Shows or hides the GUI (OnActivateGui when it changes).
    void ActivateGui(bool b);
    // ActivateGui of the first state up the owning chain (parent state of each machine) that is a T.
    template <class T>
    void ActivateParentGui(bool b);

    // The GUI object found by exact name (DeactivateObjectC: containing the text) is switched off; reported when
    // missing.
    void DeactivateObject(std::string_view name);
    void DeactivateObjectC(std::string_view name);

    void SetLandscape(bool b);
    static bool IsLandscape();
    // A 30 s sleep time-out, or never sleep.
    void SetSleepTimeOut(bool b);
    // Scales the UI picture named spriteName below root by overscale.
    static void AdjustSpriteSize(std::string_view spriteName, float overscale,
                                 const Engine::Ptr<Engine::SceneObject>& root);
    void MarkGameParentFsm();

    // State components and renderers (children of the state, shut down with it).
    template <class T>
    Engine::Ptr<T> AddStateComp()
    {
        return AddQBComponent<T>(true);
    }
    // A renderer on `root`, or on the node `rootName` below it when a name is given.
    template <class T>
    Engine::Ptr<T> AddStateRenderer(Engine::Ptr<Engine::Node> root, std::string_view rootName);
    template <class T>
    void RemoveStateRenderer(const Engine::Ptr<T>& renderer);
    void RemoveStateRenderers();
    const std::vector<Engine::Ptr<StateRenderer>>& StateRenderers() const { return m_StateRenderers; }

    const Engine::Ptr<Engine::SceneObject>& GuiRoot() const { return m_GuiRoot; }
    const std::string& GuiPath() const { return m_GuiPath; }
    EBackBehaviour BackgroundBehaviour() const { return m_BackgroundBehaviour; }
    // The over flag (control events are dropped while it is set).
    bool Over() const { return m_IsOver; }

    static void ResetForTests();

    // Path prefix of the template in the folder UI: "Game/", "Common/", "Menu/".
    std::string m_GuiPath;
    bool m_PreloadedGui = false;

protected:
    // Registers the active controls below `root`; a control already registered is an error line when logError.
    void RegisterUICallback(const Engine::Ptr<Engine::SceneObject>& root, bool logError);
    void UnregisterCallback(const Engine::Ptr<Engine::SceneObject>& root, bool logError);
    virtual void OnScreenResolutionChanged();
    void PrepareLastOrientation();

    Engine::Ptr<QBTools::AssetManager> m_AssetManager;
    bool m_LogUnregisteredObjects = true;
    Engine::Vector3 m_StartScale = Engine::Vector3(1, 1, 1);
    Engine::Ptr<Engine::Node> m_ScalableNode;
    EBackBehaviour m_BackgroundBehaviour = EBackBehaviour::Inactive;
    Engine::Ptr<QBTools::ContextManager> m_ContextManager;
    std::vector<Engine::Ptr<Engine::Button>> m_RegisteredButtons;
    std::vector<Engine::Ptr<Engine::Toggle>> m_RegisteredToggles;
    std::vector<Engine::Ptr<Engine::InputField>> m_RegisteredInputFields;
    std::vector<Engine::Ptr<StateRenderer>> m_StateRenderers;

private:
    void ApplyScale();
    Engine::Delegate<void()> ResolutionHandler();
};

template <class T>
void GenericAppState::ActivateParentGui(bool b)
{
    for (Engine::Ptr<QBTools::FSM> fsm = Fsm(); fsm;)
    {
        const Engine::Ptr<QBTools::FSMState> parent = fsm->Parent();
        if (!parent) return;
        if (const Engine::Ptr<T> found = parent.template As<T>())
        {
            found->ActivateGui(b);
            return;
        }
        fsm = parent->Fsm();
    }
}

} // namespace VUDaza

#include "game/app/StateRenderer.h"

namespace VUDaza
{

template <class T>
Engine::Ptr<T> GenericAppState::AddStateRenderer(Engine::Ptr<Engine::Node> root, std::string_view rootName)
{
    const Engine::Ptr<T> renderer = AddQBComponent<T>(true);
    if (!rootName.empty())
    {
        root = QBTools::Finder::FindTransform(root, rootName);
        QBTools::EngineExtensions::IsValid(root, "AppState.AddStateRenderer()." + std::string(rootName));
    }
    renderer->SetRoot(root);
    m_StateRenderers.push_back(renderer);
    return renderer;
}

template <class T>
void GenericAppState::RemoveStateRenderer(const Engine::Ptr<T>& renderer)
{
    std::erase(m_StateRenderers, Engine::Ptr<StateRenderer>(renderer));
    RemoveQBComponent(renderer);
}

} // namespace VUDaza
