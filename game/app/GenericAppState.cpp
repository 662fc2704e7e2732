/*
 * Runs a screen's GUI from template to destruction and routes its control events. Loading clones
 * the template, stores it as the root, registers the active controls, applies the scale and then
 * calls OnGuiLoaded. Enter and Exit only add and remove the resolution handler, so a GUI lives
 * until UnloadGui, which Shutdown also calls. Control events pass the over flag, then reach the
 * virtual handlers, which ask the active renderers. The last orientation and the marked parent
 * machine are function statics shared by all states.
 */
#include "game/app/GenericAppState.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/context/ContextManager.h"
#include "framework/core/Finder.h"
#include "framework/core/Singleton.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensionsNodes.h"
#include "game/app/Const.h"
#include "game/app/ControlRegistration.h"
#include "game/app/Main.h"

namespace VUDaza
{

using Engine::Ptr;
using Engine::SceneObject;

namespace
{

// Holds the orientation last asked for by whichever state, so a new state compares its wish with
// that and not with the device; Undefined means nothing is recorded yet.
GenericAppState::EScreenOri& LastScreenOri()
{
    static GenericAppState::EScreenOri s_LastScreenOri = GenericAppState::EScreenOri::Undefined;
    return s_LastScreenOri;
}

bool IsLandscapeOrientation(Engine::ScreenOrientation orientation)
{
    return orientation == Engine::ScreenOrientation::LandscapeLeft ||
           orientation == Engine::ScreenOrientation::LandscapeRight;
}

// The controls of one kind below `root`, on objects active in the hierarchy.
template <class T>
std::vector<Ptr<T>> ActiveControls(const Ptr<SceneObject>& root)
{
    std::vector<Ptr<T>> controls = root->GetComponentsInChildren<T>(false);
    // A control hidden by itself or through a parent is dropped, so one that is switched on later
    // has no registration from this pass.
    std::erase_if(controls, [](const Ptr<T>& c) { return !c->GetSceneObject()->ActiveInHierarchy(); });
    return controls;
}

} // namespace

Ptr<QBTools::FSM>& GenericAppState::GameParentFsm()
{
    static Ptr<QBTools::FSM> s_GameParentFsm;
    return s_GameParentFsm;
}

GenericAppState::GenericAppState() : m_AssetManager(QBTools::Singleton<QBTools::AssetManager>::Instance()) {}

GenericAppState::GenericAppState(const Engine::Value& reference)
    : FSMState(reference), m_AssetManager(QBTools::Singleton<QBTools::AssetManager>::Instance())
{
}

// ---- lifecycle ----

void GenericAppState::Initialize()
{
    FSMState::Initialize();
    m_ContextManager = QBTools::Singleton<QBTools::ContextManager>::Instance();
}

void GenericAppState::Shutdown()
{
    FSMState::Shutdown();
    UnloadGui();
}

// Enter and Exit each build a fresh delegate here, so removal has to match on the `this` passed as
// first argument, not on the lambda. The weak pointer keeps the subscription from prolonging the
// state's life and turns a late call into nothing.
Engine::Delegate<void()> GenericAppState::ResolutionHandler()
{
    const Engine::WeakPtr<GenericAppState> self = Ptr<GenericAppState>::FromThis(this);
    return Engine::Delegate<void()>(this,
                                    [self]
                                    {
                                        if (const Ptr<GenericAppState> state = self.Lock())
                                            state->OnScreenResolutionChanged();
                                    });
}

void GenericAppState::Enter()
{
    m_IsOver = false;
    FSMState::Enter();
    QBTools::Uninput::OnScreenResolutionChanged().Add(ResolutionHandler());
}

void GenericAppState::Exit()
{
    FSMState::Exit();
    QBTools::Uninput::OnScreenResolutionChanged().Remove(ResolutionHandler());
}

void GenericAppState::FrontToBack()
{
    FSMState::FrontToBack();
    if (!m_GuiRoot) return;
    if (m_BackgroundBehaviour == EBackBehaviour::Hidden)
        m_GuiRoot->SetActive(false);
    else if (m_BackgroundBehaviour == EBackBehaviour::Inactive)
        QBTools::EngineExtensions::SetLayer(m_GuiRoot, c_InactiveLayer);
}

void GenericAppState::BackToFront()
{
    FSMState::BackToFront();
    if (!m_GuiRoot) return;
    // This must see the same behaviour value as FrontToBack did. Changing it from Hidden to
    // Inactive in between would restore the layer but leave the GUI switched off.
    if (m_BackgroundBehaviour == EBackBehaviour::Hidden)
        m_GuiRoot->SetActive(true);
    else if (m_BackgroundBehaviour == EBackBehaviour::Inactive)
        QBTools::EngineExtensions::SetLayer(m_GuiRoot, c_UiLayer);
}

// ---- control events ----

bool GenericAppState::OnUIButton(const Ptr<Engine::Button>& button)
{
    // The sound comes before the button is offered to anyone, so it plays even when no renderer
    // takes the press and false is returned.
    if (const ButtonSoundDlg& sound = PlayButtonSound(); sound) sound(button->GetSceneObject()->Name());
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
    {
        // The index and the pointer copy matter: a handler may add or remove renderers, which
        // would invalidate an iterator or a reference into the vector.
        const Ptr<StateRenderer> renderer = m_StateRenderers[i];
        if (renderer->IsActive() && renderer->OnUIButton(button)) return true;
    }
    return false;
}

bool GenericAppState::OnUIToggle(const Ptr<Engine::Toggle>& toggle, bool on)
{
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
    {
        const Ptr<StateRenderer> renderer = m_StateRenderers[i];
        if (renderer->IsActive() && renderer->OnUIToggle(toggle, on)) return true;
    }
    return false;
}

bool GenericAppState::OnUIInputField(const Ptr<Engine::InputField>& inputField, const std::string& text)
{
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
    {
        const Ptr<StateRenderer> renderer = m_StateRenderers[i];
        if (renderer->IsActive() && renderer->OnUIInputField(inputField, text)) return true;
    }
    return false;
}

void GenericAppState::RegisterUICallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    ControlRegistration::RegisterAll(
        this, ControlRegistration::Lists{m_RegisteredButtons, m_RegisteredToggles, m_RegisteredInputFields},
        ActiveControls<Engine::Button>(root), ActiveControls<Engine::Toggle>(root),
        ActiveControls<Engine::InputField>(root), logError,
        [](const Ptr<GenericAppState>& state, const Ptr<Engine::Button>& button)
        {
            // The flag is read when the event arrives, not at registration, so a press that ends
            // the state also blocks the presses that follow it.
            if (!state->m_IsOver) state->OnUIButton(button);
        },
        [](const Ptr<GenericAppState>& state, const Ptr<Engine::Toggle>& toggle, bool on)
        {
            if (!state->m_IsOver) state->OnUIToggle(toggle, on);
        },
        [](const Ptr<GenericAppState>& state, const Ptr<Engine::InputField>& field, const std::string& text)
        {
            if (!state->m_IsOver) state->OnUIInputField(field, text);
        });
}

void GenericAppState::UnregisterCallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    ControlRegistration::UnregisterAll(
        this, ControlRegistration::Lists{m_RegisteredButtons, m_RegisteredToggles, m_RegisteredInputFields},
        ActiveControls<Engine::Button>(root), ActiveControls<Engine::Toggle>(root),
        ActiveControls<Engine::InputField>(root), logError);
}

// ---- GUI ----

bool GenericAppState::LoadGui()
{
    // A preloaded GUI was registered and announced through OnGuiLoaded while it was built, so
    // showing it is enough. Clearing the flag sends a further call to the named load, which warns
    // about the second GUI.
    if (m_PreloadedGui)
    {
        if (m_GuiRoot) m_GuiRoot->SetActive(true);
        m_PreloadedGui = false;
        return true;
    }
    return LoadGui(m_Reference.ToString());
}

bool GenericAppState::LoadGui(const std::string& name)
{
    if (m_GuiRoot)
    {
        QBTools::QBLog::LogYellowWithContext("Warning", "You're trying to load two Gui prefabs '" + name + "'",
                                             m_GuiRoot);
        return false;
    }
    const Ptr<SceneObject> gui = LoadGui(Engine::Value(QBTools::EResourcePath::UI), m_GuiPath, name,
                                         QBTools::Finder::FindRoot(Engine::Value(Const::ERoot::Canvas)));
    if (!gui) return false;
    // Stored before registration and OnGuiLoaded, so code run from there already reaches the GUI
    // through m_GuiRoot.
    m_GuiRoot = gui;
    // This has to precede registration, which skips controls that are not active in the hierarchy:
    // below an inactive root it would find none.
    if (!gui->ActiveSelf())
    {
        QBTools::QBLog::LogYellow("Warning", "The prefab '" + name + "' wasn't active, fixed!");
        gui->SetActive(true);
    }
    RegisterUICallback(gui, true);
    m_ScalableNode = QBTools::Finder::FindTransformC(gui->NodePtr(), "Scalable");
    if (m_ScalableNode)
    {
        m_StartScale = m_ScalableNode->LocalScale();
        ApplyScale();
    }
    OnGuiLoaded(name);
    return true;
}

Ptr<SceneObject> GenericAppState::LoadGui(const Engine::Value& folder, const std::string& path, const std::string& name,
                                          const Ptr<Engine::Node>& parent)
{
    const Ptr<SceneObject> gui = QBTools::AssetManager::InstantiateTemplate(folder, path + name);
    if (!QBTools::EngineExtensions::IsValid(gui, GetFullTypeName() + "." + name)) return nullptr;
    gui->GetNode().SetParent(parent, false);
    gui->SetName(name);
    return gui;
}

void GenericAppState::PreloadGui()
{
    // LoadGui runs while m_PreloadedGui is still false and therefore really builds the GUI. It is
    // hidden only afterwards, because its controls must be active to be registered. An existing
    // GUI or a failed load leaves everything as it was.
    if (m_GuiRoot || !LoadGui()) return;
    m_GuiRoot->SetActive(false);
    m_PreloadedGui = true;
}

bool GenericAppState::LoadSubGui(const std::string& name)
{
    if (!m_GuiRoot) return false;
    // No member keeps the sub GUI; it hangs below the root and goes when the root is destroyed.
    const Ptr<SceneObject> sub =
        LoadGui(Engine::Value(QBTools::EResourcePath::UI), m_GuiPath, name, m_GuiRoot->NodePtr());
    if (sub) OnSubGuiLoaded(sub, name);
    return true;
}

void GenericAppState::UnloadGui()
{
    if (!m_GuiRoot) return;
    // Must run before Destroy, while the controls can still be found below the root.
    UnregisterCallback(m_GuiRoot, m_LogUnregisteredObjects);
    // Controls hidden since their registration go with the GUI too: the sets keep nothing of it.
    m_RegisteredButtons.clear();
    m_RegisteredToggles.clear();
    m_RegisteredInputFields.clear();
    Engine::Destroy(m_GuiRoot);
    m_GuiRoot = nullptr;
    m_ScalableNode = nullptr;
    m_PreloadedGui = false;
}

void GenericAppState::ActivateGui(bool b)
{
    // OnActivateGui follows real changes only. Preloading and the background steps call SetActive
    // directly and so do not trigger it.
    if (!m_GuiRoot || m_GuiRoot->ActiveSelf() == b) return;
    m_GuiRoot->SetActive(b);
    OnActivateGui(b);
}

void GenericAppState::ApplyScale()
{
    // Multiplies the authored scale, not the current one, so repeated resolution changes do not
    // pile up: authored 2 with ratio 1.5 gives 3, and a later ratio of 1 gives 2 again.
    if (m_ScalableNode) m_ScalableNode->SetLocalScale(m_StartScale * Main::ScreenSizeRatio());
}

void GenericAppState::OnScreenResolutionChanged()
{
    ApplyScale();
}

void GenericAppState::DeactivateObject(std::string_view name)
{
    Ptr<SceneObject> obj = QBTools::Finder::FindSceneObject(m_GuiRoot, name);
    if (QBTools::EngineExtensions::IsValid(obj, name)) obj->SetActive(false);
}

void GenericAppState::DeactivateObjectC(std::string_view name)
{
    Ptr<SceneObject> obj = QBTools::Finder::FindSceneObjectC(m_GuiRoot, name);
    if (QBTools::EngineExtensions::IsValid(obj, name)) obj->SetActive(false);
}

// ---- screen ----

void GenericAppState::PrepareLastOrientation()
{
    // The device is asked only while nothing is recorded; after that the value set by SetLandscape
    // stands. Whatever is not one of the two landscape orientations counts as portrait.
    if (LastScreenOri() != EScreenOri::Undefined) return;
    LastScreenOri() =
        IsLandscapeOrientation(Engine::Screen::Orientation()) ? EScreenOri::Landscape : EScreenOri::Portrait;
}

void GenericAppState::SetLandscape(bool b)
{
    PrepareLastOrientation();
    const EScreenOri wanted = b ? EScreenOri::Landscape : EScreenOri::Portrait;
    // A first call that asks for the orientation the device already has ends here too, without
    // touching auto-rotation or calling OnLandscapeChanged.
    if (LastScreenOri() == wanted) return;
    LastScreenOri() = wanted;
    QBTools::Uninput::ActivateScreenAutoRotate(b, b, !b, !b);
    // The screen is turned only when it is of the wrong kind: with b true, LandscapeRight stays as
    // it is, while Portrait becomes LandscapeLeft.
    const bool landscapeNow = IsLandscapeOrientation(Engine::Screen::Orientation());
    if (!landscapeNow && b)
        Engine::Screen::SetOrientation(Engine::ScreenOrientation::LandscapeLeft);
    else if (landscapeNow && !b)
        Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
    OnLandscapeChanged(b);
}

bool GenericAppState::IsLandscape()
{
    return LastScreenOri() == EScreenOri::Landscape;
}

void GenericAppState::SetSleepTimeOut(bool b)
{
    Engine::Screen::SetSleepTimeout(b ? 30 : Engine::Screen::c_NeverSleep);
}

void GenericAppState::AdjustSpriteSize(std::string_view spriteName, float overscale, const Ptr<SceneObject>& root)
{
    const Ptr<Engine::Image> image = QBTools::Finder::FindComponent<Engine::Image>(root, spriteName);
    if (!QBTools::EngineExtensions::IsValid(image, spriteName)) return;
    Engine::Node& node = image->GetSceneObject()->GetNode();
    // Works on the present scale, so calls add up: two calls with 1.5 give 2.25 times the size.
    node.SetLocalScale(node.LocalScale() * overscale);
}

void GenericAppState::MarkGameParentFsm()
{
    GameParentFsm() = Fsm();
}

void GenericAppState::RemoveStateRenderers()
{
    while (!m_StateRenderers.empty())
    {
        // The renderer is copied and taken off the list before its removal, so the list does not
        // hold one that is being removed, and the loop ends even if removal changes the list.
        const Ptr<StateRenderer> renderer = m_StateRenderers.back();
        m_StateRenderers.pop_back();
        RemoveQBComponent(renderer);
    }
}

void GenericAppState::ResetForTests()
{
    // These statics outlive every state, so a test would otherwise inherit them from the one
    // before. The hook of PlayButtonSound is not reset here.
    LastScreenOri() = EScreenOri::Undefined;
    GameParentFsm() = nullptr;
}

} // namespace VUDaza
