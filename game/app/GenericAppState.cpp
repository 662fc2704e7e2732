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
#include "game/app/Main.h"

namespace VUDaza
{

using Engine::Ptr;
using Engine::SceneObject;

namespace
{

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
    std::erase_if(controls, [](const Ptr<T>& c) { return !c->GetSceneObject()->ActiveInHierarchy(); });
    return controls;
}

template <class T>
bool Holds(const std::vector<Ptr<T>>& set, const Ptr<T>& control)
{
    return std::find(set.begin(), set.end(), control) != set.end();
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
    if (m_BackgroundBehaviour == EBackBehaviour::Hidden)
        m_GuiRoot->SetActive(true);
    else if (m_BackgroundBehaviour == EBackBehaviour::Inactive)
        QBTools::EngineExtensions::SetLayer(m_GuiRoot, c_UiLayer);
}

// ---- control events ----

bool GenericAppState::OnUIButton(const Ptr<Engine::Button>& button)
{
    if (const ButtonSoundDlg& sound = PlayButtonSound(); sound) sound(button->GetSceneObject()->Name());
    for (size_t i = 0; i < m_StateRenderers.size(); ++i)
    {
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

namespace
{

// Registers each active control of one kind below `root` in `set` through `attach`; one already there is an error
// line naming the kind ("button", "toggle", "inputfield") when logError.
template <class T, class Attach>
void RegisterControls(const Ptr<SceneObject>& root, std::vector<Ptr<T>>& set, std::string_view kind, bool logError,
                      const Attach& attach)
{
    for (const Ptr<T>& control : ActiveControls<T>(root))
    {
        if (Holds(set, control))
        {
            if (logError)
                QBTools::QBLog::LogRedWithContext("Error",
                                                  "RegisterButtonsCallback() - Double " + std::string(kind) +
                                                      " registration detected on: " + control->GetSceneObject()->Name(),
                                                  control);
            continue;
        }
        attach(control);
        set.push_back(control);
    }
}

// Takes each active control of one kind below `root` out of `set` through `detach`; one not there is an error line
// when logError.
template <class T, class Detach>
void UnregisterControls(const Ptr<SceneObject>& root, std::vector<Ptr<T>>& set, std::string_view kind, bool logError,
                        const Detach& detach)
{
    for (const Ptr<T>& control : ActiveControls<T>(root))
    {
        if (!Holds(set, control))
        {
            if (logError)
                QBTools::QBLog::LogRedWithContext("Error",
                                                  "UnregisterButtonsCallback() - Unregistered " + std::string(kind) +
                                                      " detected on: " + control->GetSceneObject()->Name(),
                                                  control);
            continue;
        }
        std::erase(set, control);
        detach(control);
    }
}

} // namespace

void GenericAppState::RegisterUICallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    // The listeners hold the state and the control weakly: neither keeps the other alive. Their token is the state,
    // so that unregistering removes exactly them.
    const Engine::WeakPtr<GenericAppState> self = Ptr<GenericAppState>::FromThis(this);
    RegisterControls<Engine::Button>(
        root, m_RegisteredButtons, "button", logError,
        [this, &self](const Ptr<Engine::Button>& button)
        {
            const Engine::WeakPtr<Engine::Button> weak = button;
            button->OnClick().Add(Engine::Delegate<void()>(this,
                                                           [self, weak]
                                                           {
                                                               const Ptr<GenericAppState> state = self.Lock();
                                                               const Ptr<Engine::Button> b = weak.Lock();
                                                               if (state && b && !state->m_IsOver) state->OnUIButton(b);
                                                           }));
        });
    RegisterControls<Engine::Toggle>(root, m_RegisteredToggles, "toggle", logError,
                                     [this, &self](const Ptr<Engine::Toggle>& toggle)
                                     {
                                         const Engine::WeakPtr<Engine::Toggle> weak = toggle;
                                         toggle->OnValueChanged().Add(Engine::Delegate<void(bool)>(
                                             this,
                                             [self, weak](bool on)
                                             {
                                                 const Ptr<GenericAppState> state = self.Lock();
                                                 const Ptr<Engine::Toggle> t = weak.Lock();
                                                 if (state && t && !state->m_IsOver) state->OnUIToggle(t, on);
                                             }));
                                     });
    RegisterControls<Engine::InputField>(root, m_RegisteredInputFields, "inputfield", logError,
                                         [this, &self](const Ptr<Engine::InputField>& field)
                                         {
                                             const Engine::WeakPtr<Engine::InputField> weak = field;
                                             field->OnEndEdit().Add(Engine::Delegate<void(const std::string&)>(
                                                 this,
                                                 [self, weak](const std::string& text)
                                                 {
                                                     const Ptr<GenericAppState> state = self.Lock();
                                                     const Ptr<Engine::InputField> f = weak.Lock();
                                                     if (state && f && !state->m_IsOver) state->OnUIInputField(f, text);
                                                 }));
                                         });
}

void GenericAppState::UnregisterCallback(const Ptr<SceneObject>& root, bool logError)
{
    if (!root) return;
    UnregisterControls<Engine::Button>(root, m_RegisteredButtons, "button", logError,
                                       [this](const Ptr<Engine::Button>& button)
                                       { button->OnClick().Remove(Engine::Delegate<void()>(this, [] {})); });
    UnregisterControls<Engine::Toggle>(
        root, m_RegisteredToggles, "toggle", logError,
        [this](const Ptr<Engine::Toggle>& toggle)
        { toggle->OnValueChanged().Remove(Engine::Delegate<void(bool)>(this, [](bool) {})); });
    UnregisterControls<Engine::InputField>(
        root, m_RegisteredInputFields, "inputfield", logError,
        [this](const Ptr<Engine::InputField>& field)
        { field->OnEndEdit().Remove(Engine::Delegate<void(const std::string&)>(this, [](const std::string&) {})); });
}

// ---- GUI ----

bool GenericAppState::LoadGui()
{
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
    m_GuiRoot = gui;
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
    if (m_GuiRoot || !LoadGui()) return;
    m_GuiRoot->SetActive(false);
    m_PreloadedGui = true;
}

bool GenericAppState::LoadSubGui(const std::string& name)
{
    if (!m_GuiRoot) return false;
    const Ptr<SceneObject> sub =
        LoadGui(Engine::Value(QBTools::EResourcePath::UI), m_GuiPath, name, m_GuiRoot->NodePtr());
    if (sub) OnSubGuiLoaded(sub, name);
    return true;
}

void GenericAppState::UnloadGui()
{
    if (!m_GuiRoot) return;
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
    if (!m_GuiRoot || m_GuiRoot->ActiveSelf() == b) return;
    m_GuiRoot->SetActive(b);
    OnActivateGui(b);
}

void GenericAppState::ApplyScale()
{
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
    if (LastScreenOri() != EScreenOri::Undefined) return;
    LastScreenOri() =
        IsLandscapeOrientation(Engine::Screen::Orientation()) ? EScreenOri::Landscape : EScreenOri::Portrait;
}

void GenericAppState::SetLandscape(bool b)
{
    PrepareLastOrientation();
    const EScreenOri wanted = b ? EScreenOri::Landscape : EScreenOri::Portrait;
    if (LastScreenOri() == wanted) return;
    LastScreenOri() = wanted;
    QBTools::Uninput::ActivateScreenAutoRotate(b, b, !b, !b);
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
        const Ptr<StateRenderer> renderer = m_StateRenderers.back();
        m_StateRenderers.pop_back();
        RemoveQBComponent(renderer);
    }
}

void GenericAppState::ResetForTests()
{
    LastScreenOri() = EScreenOri::Undefined;
    GameParentFsm() = nullptr;
}

} // namespace VUDaza
