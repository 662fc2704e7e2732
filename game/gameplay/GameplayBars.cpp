/*
 * Fills the on-screen bar of a level or of the map menu with entries cloned from hidden templates,
 * and keeps them in step with the game. Screen size picks the landscape or portrait bar; a switch
 * destroys the old entries and builds new ones from the live lists of characters, gestures and map
 * icons. Building fills lookup tables keyed by button, objective, gesture kind or selector, and
 * the event handlers use these to reach check marks, counters, underlines and play marks. Bars and
 * templates must be found before the first selection, and the tables are valid just until the next
 * rebuild. Per-frame work hides expired gesture counters and offers random clues in the tutorial.
 */
#include "game/gameplay/GameplayBars.h"

#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextLabel.h"
#include "framework/core/Finder.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/sheets/TBL.h"
#include "framework/input/Uninput.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/SpriteSelector.h"
#include "game/app/UI_BaseAnimator.h"
#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

using namespace Const;
using QBTools::Finder;
using QBTools::EngineExtensions::IsValid;

namespace
{
// Number of slots in the counter timer table. A kind whose index is 18 or more gets no timer,
// because reads and writes are bounds-checked against this size.
constexpr size_t c_GestureKinds = 18;

// Accepts a null root, so lookups can be chained without a test at every step; a missing parent
// simply gives a missing child.
Engine::Ptr<Engine::SceneObject> Child(const Engine::Ptr<Engine::SceneObject>& root, std::string_view name)
{
    return root ? Finder::FindSceneObject(root, name) : nullptr;
}
// Null-tolerant switch, used on table values and on the active underline, which may be empty.
void Show(const Engine::Ptr<Engine::SceneObject>& obj, bool shown)
{
    if (obj) obj->SetActive(shown);
}
// Two found out of five gives "2 / 5".
std::string Counter(int found, int total)
{
    return std::to_string(found) + " / " + std::to_string(total);
}
// Goes through int first, so a negative kind turns into a huge index and fails the size checks
// made by the callers.
size_t KindIndex(EEcoCitizenGesture kind)
{
    return static_cast<size_t>(static_cast<int>(kind));
}
// Builds the localization key from the enum name, so EMap::MapMenu looks up "Map_MapMenu". The
// view refers to a temporary string that lives until the end of this call expression, so it must
// not be kept in a variable.
std::string MapText(EMap map)
{
    return QBTools::Localization::GetLocalizedText(std::string_view("Map_" + Engine::EnumName(map)));
}
} // namespace

// Returns a reference to a function-local static, so OnCreate and ResetForTests can assign through
// it and it is built on first use, whatever the initialization order of other statics.
Engine::Ptr<GameplayBars>& GameplayBars::s_Instance()
{
    static Engine::Ptr<GameplayBars> instance;
    return instance;
}

// Does nothing when no instance has been created yet.
void GameplayBars::Enable(bool enabled)
{
    if (const Engine::Ptr<GameplayBars>& instance = s_Instance()) instance->SetEnabled(enabled);
}

// Clears the static state that would otherwise carry over from one test to the next, including
// that of GameplayBar.
void GameplayBars::ResetForTests()
{
    s_Instance() = nullptr;
    PlayButtonSound() = nullptr;
    GameplayBar::ResetForTests();
}

// Publishes the instance here rather than on the first frame, so Enable works before the bars are
// built. A later instance replaces an earlier one.
void GameplayBars::OnCreate()
{
    QBBehaviour::OnCreate();
    s_Instance() = Engine::Ptr<GameplayBars>::FromThis(this);
}

void GameplayBars::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    // -1 means no timer is running. The table is sized before the first bar is built.
    m_GestureCounterTime.assign(c_GestureKinds, -1.0f);
    FindBars();
    FindTemplates();
    // Called directly to choose the first bar. It must follow FindBars and FindTemplates, since
    // selecting a bar clones the templates into it at once.
    OnScreenResolutionChanged();

    // Set together with the registrations below, so Unsubscribe knows there is something to
    // remove. A handler added here needs its counterpart there.
    m_Subscribed = true;
    GameManager::OnUnlockAirportVoucher().Add(
        Engine::Delegate<void()>::Bind(this, &GameplayBars::OnUnlockAirportVoucher));
    GameplayBar::OnCloseClue().Add(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnCloseClue));
    QBTools::Uninput::OnScreenResolutionChanged().Add(
        Engine::Delegate<void()>::Bind(this, &GameplayBars::OnScreenResolutionChanged));
    InteractiveBaseObjective::OnBaseObjectiveHit().Add(
        InteractiveBaseObjective::HitEvent::Handler::Bind(this, &GameplayBars::OnBaseObjectiveHit));
    InteractiveMapSelector::OnMoveToMapSelector().Add(
        InteractiveMapSelector::MoveEvent::Handler::Bind(this, &GameplayBars::OnMoveToMapSelector));
    QBTools::Localization::OnLoadLanguage().Add(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnLoadLanguage));
    QBTools::TBL::RegisterOnPullSuccess(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnUpdatedTBL), false);
}

// Safe to repeat: the flag makes a second call, or a teardown before the first frame, return at
// once. Removal builds the delegates again from the same object and method, so each pair must
// match the one used in OnFirstFrame.
void GameplayBars::Unsubscribe()
{
    if (!m_Subscribed) return;
    m_Subscribed = false;
    GameManager::OnUnlockAirportVoucher().Remove(
        Engine::Delegate<void()>::Bind(this, &GameplayBars::OnUnlockAirportVoucher));
    GameplayBar::OnCloseClue().Remove(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnCloseClue));
    QBTools::Uninput::OnScreenResolutionChanged().Remove(
        Engine::Delegate<void()>::Bind(this, &GameplayBars::OnScreenResolutionChanged));
    InteractiveBaseObjective::OnBaseObjectiveHit().Remove(
        InteractiveBaseObjective::HitEvent::Handler::Bind(this, &GameplayBars::OnBaseObjectiveHit));
    InteractiveMapSelector::OnMoveToMapSelector().Remove(
        InteractiveMapSelector::MoveEvent::Handler::Bind(this, &GameplayBars::OnMoveToMapSelector));
    QBTools::Localization::OnLoadLanguage().Remove(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnLoadLanguage));
    QBTools::TBL::UnregisterOnPullSuccess(Engine::Delegate<void()>::Bind(this, &GameplayBars::OnUpdatedTBL));
}

void GameplayBars::OnTeardown()
{
    QBBehaviour::OnTeardown();
    Unsubscribe();
}

void GameplayBars::OnFrame()
{
    QBBehaviour::OnFrame();
    UpdateCounterTime();
    // Counts down one step per frame and refreshes on the step from 1 to 0. With 1 the refresh
    // comes at the next OnFrame; with 3 two frames pass first. At 0 the left test stops the
    // decrement, so the value never goes negative.
    if (m_ForceRefresh > 0 && m_ForceRefresh-- == 1) ForceContentSizeRefresh();
    if (LevelDesignTBL::IsTutorial(EMap::Count)) UpdateRandomClue();
}

// Relies on the scene naming: a bar root has the name of its enum value, and its clue panel has
// the same name with "Clue" in front, such as "Portrait" and "CluePortrait". The components are
// added to this object's container and stored at the index of the enum value.
void GameplayBars::FindBars()
{
    for (const EBar bar : {EBar::Landscape, EBar::Portrait})
    {
        const std::string name(Engine::EnumName(bar));
        const ObjPtr root = Child(GetSceneObject(), name);
        const ObjPtr clue = Child(GetSceneObject(), "Clue" + name);
        const Engine::Ptr<GameplayBar> gameplayBar = ComponentContainer()->AddQBComponent<GameplayBar>();
        gameplayBar->SetupRootBar(root, clue, name);
        m_Bars[static_cast<size_t>(bar)] = gameplayBar;
    }
}

// A template that is not found stays null, and the method that would clone it returns early, so a
// missing template costs its entries but not the rest of the bar.
void GameplayBars::FindTemplates()
{
    m_Templates = Child(GetSceneObject(), "Templates");
    if (!IsValid(m_Templates, "Templates")) return;
    const auto find = [this](ObjPtr& into, std::string_view name)
    {
        into = Child(m_Templates, name);
        IsValid(into, name);
    };
    find(m_ObjectiveTemplate, "ObjectiveTemplate");
    find(m_EcoCitizenGestureTemplate, "EcoCitizenGestureTemplate");
    find(m_MapSelectorTemplatePortrait, "MapSelectorTemplatePortrait");
    find(m_MapSelectorTemplateLandcape, "MapSelectorTemplateLandscape");
    find(m_GroupStartLandscapeTemplate, "GroupStartLandscapeTemplate");
    find(m_GroupEndLandscapeTemplate, "GroupEndLandscapeTemplate");
    find(m_GroupStartPortraitTemplate, "GroupStartPortraitTemplate");
    find(m_GroupEndPortraitTemplate, "GroupEndPortraitTemplate");
    // Hiding the container keeps the originals off the screen. Clones are placed under a bar
    // instead and switched on by CreateInstance.
    m_Templates->SetActive(false);
}

// EBar::Count stands for no selection and would be past the end of the array, so it is turned into
// null before indexing.
Engine::Ptr<GameplayBar> GameplayBars::CurrentBar() const
{
    return m_CurrentBar == EBar::Count ? nullptr : m_Bars[static_cast<size_t>(m_CurrentBar)];
}

// A square screen counts as portrait because the test is strict. The size ratio is set before the
// landscape bar is selected, so its entries are built with the ratio in place; the safe zone is
// computed even when the bar stays the same, since the resolution may have changed within one
// orientation.
void GameplayBars::OnScreenResolutionChanged()
{
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    EBar wanted = EBar::Portrait;
    if (width > height)
    {
        // 1920 by 1080 gives about 1.78; 2400 by 1080 gives about 2.22 and is held at 2. Slot 0 is
        // taken to be the landscape bar.
        if (const Engine::Ptr<GameplayBar>& landscape = m_Bars[0])
            landscape->SetSizeRatio(Engine::Mathf::Clamp(width / height, 1.0f, 2.0f));
        wanted = EBar::Landscape;
    }
    SelectBar(wanted, false);
    if (const Engine::Ptr<GameplayBar> bar = CurrentBar()) bar->ComputeSafeZone();
}

// Returns false when the bar is already current and no rebuild is forced. Otherwise the order
// matters: entries are destroyed while the old bar is still current, and new ones are made after
// m_CurrentBar changes, because CreateInstances and the group markers read it. Passing the current
// bar with force set rebuilds it in place.
bool GameplayBars::SelectBar(EBar bar, bool force)
{
    if (bar == m_CurrentBar && !force) return false;
    if (const Engine::Ptr<GameplayBar> current = CurrentBar())
    {
        DestroyInstances();
        current->ActivateBar(false);
    }
    m_CurrentBar = bar;
    if (const Engine::Ptr<GameplayBar> current = CurrentBar())
    {
        current->ActivateBar(true);
        CreateInstances();
        // The new entries start from the beginning of the list; a position left from the old ones
        // would have no meaning.
        current->SetScrollPosition(0.0f);
    }
    return true;
}

// The tables use raw pointers as keys and hold parts of the destroyed entries, so they must be
// emptied along with the objects. A new table filled during building has to be cleared here too.
// m_FoundGroups and the counter timers are left alone, so they outlive a rebuild.
void GameplayBars::DestroyInstances()
{
    for (const ObjPtr& instance : m_Instances)
        if (instance) Engine::Destroy(instance);
    m_Instances.clear();
    m_ActiveUnderline = nullptr;
    m_ButtonToObjective.clear();
    m_ButtonToGesture.clear();
    m_ButtonToUnderline.clear();
    m_ObjectiveToUnderline.clear();
    m_GestureToUnderline.clear();
    m_ObjectiveToCheckMarks.clear();
    m_ObjectiveToInstance.clear();
    m_GroupIdxToKey.clear();
    m_GestureToCheckMarks.clear();
    m_GestureToInstance.clear();
    m_GestureToCounter.clear();
    m_GestureToCounterText.clear();
    m_ButtonToMapSelector.clear();
    m_MapSelectorToButton.clear();
    m_MapSelectorToInstance.clear();
    m_MapSelectorToPlay.clear();
    m_MapSelectorToFiller.clear();
    m_MapToText.clear();
}

// Rebuilds the content from the live object lists, so whatever exists at this moment decides what
// is shown. The menu layout is chosen when there are map selectors but neither characters nor
// gestures.
void GameplayBars::CreateInstances()
{
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    if (!bar || !bar->Bar()) return;
    const ObjPtr root = bar->Bar()->GetSceneObject();
    // The map menu lists its map icons; a map lists its characters and gesture kinds.
    if (InteractiveObjective::Objectives().empty() && InteractiveEcoCitizenGesture::EcoCitizenGestures().empty() &&
        !InteractiveMapSelector::MapSelectors().empty())
    {
        const ObjPtr maps = Child(root, "Maps");
        if (IsValid(maps, "GameplayBars.Maps")) CreateInteractiveMapInstances(maps);
        bar->PrepareForMenuOrGame(true);
        ForceContentSizeRefresh();
        return;
    }
    const ObjPtr basic = Child(root, "Basic");
    if (IsValid(basic, "GameplayBars.Basic")) CreateInteractiveObjectiveInstances(basic);
    const ObjPtr eco = Child(root, "EcoCitizen");
    if (IsValid(eco, "GameplayBars.EcoCitizen"))
    {
        const auto& byKind = InteractiveEcoCitizenGesture::EnumToGestures();
        // The table sets the order of the gestures and ends with EEcoCitizenGesture::Count, the
        // loop's sole exit. Kinds that no gesture in the scene uses are skipped, so one entry
        // stands for all gestures of a kind.
        for (int i = 0;; ++i)
        {
            const EEcoCitizenGesture kind = EcoGestureTBL::GetGesture(i);
            if (kind == EEcoCitizenGesture::Count) break;
            if (byKind.contains(kind)) CreateEcoCitizenGestureInstance(eco, kind);
        }
    }
    bar->PrepareForMenuOrGame(BaseSceneManager::Map() == EMap::MapMenu);
    // Runs last, after the entries are in place and the bar has been prepared, so the layout is
    // computed from the final content.
    ForceContentSizeRefresh();
}

// The one place where entries are cloned: recording the clone in m_Instances is what lets
// DestroyInstances remove it. Both arguments must be non-null, as the parent is dereferenced here;
// the callers test them first.
Engine::Ptr<Engine::SceneObject> GameplayBars::CreateInstance(const ObjPtr& tmpl, const ObjPtr& parent)
{
    const ObjPtr clone = Engine::Instantiate(tmpl, &parent->GetNode());
    clone->SetActive(true);
    m_Instances.push_back(clone);
    return clone;
}

void GameplayBars::CreateInteractiveObjectiveInstances(const ObjPtr& parent)
{
    for (const InteractiveObjective::List& list : InteractiveObjective::GetSortedObjectives())
    {
        // The group number is read from the first element, so a list that is empty or starts with
        // null is passed over whole.
        if (list.empty() || !list.front()) continue;
        const int group = list.front()->Group();
        // Group 0 means ungrouped. A group of one gets no markers either, and therefore no key,
        // which also keeps it out of the group ending in OnBaseObjectiveHit.
        const bool markers = group != 0 && list.size() > 1;
        if (markers) InstantiateGroupTemplate(true, group, parent);
        for (const Engine::Ptr<InteractiveObjective>& objective : list)
            CreateInteractiveObjectiveInstance(objective, parent);
        if (markers) InstantiateGroupTemplate(false, group, parent);
    }
}

// Hides the underline at once, whatever state the template had, and links it to the button so a
// click can find it. An entry without a button still gets its underline back for the caller's own
// table.
Engine::Ptr<Engine::SceneObject> GameplayBars::FindUnderline(const ObjPtr& entry,
                                                             const Engine::Ptr<Engine::Button>& button)
{
    const ObjPtr underline = Child(entry, "Underline");
    if (!underline) return nullptr;
    underline->SetActive(false);
    if (button) m_ButtonToUnderline[button.Get()] = underline;
    return underline;
}

// Creates one character entry and registers its parts. The button is optional: without it the
// entry still shows the character and its check mark but does not answer clicks.
Engine::Ptr<Engine::SceneObject>
GameplayBars::CreateInteractiveObjectiveInstance(const Engine::Ptr<InteractiveObjective>& objective,
                                                 const ObjPtr& parent)
{
    if (!m_ObjectiveTemplate || !objective) return nullptr;
    const ObjPtr entry = CreateInstance(m_ObjectiveTemplate, parent);
    const ObjPtr sprite = Child(entry, "Sprite");
    Engine::Ptr<Engine::Button> button;
    if (IsValid(sprite, "Template.Sprite"))
    {
        if (const Engine::Ptr<Engine::Image> image = sprite->GetComponent<Engine::Image>())
            image->SetSprite(objective->Sprite());
        button = sprite->GetComponent<Engine::Button>();
        if (IsValid(button, "Template.Sprite.Button")) m_ButtonToObjective[button.Get()] = objective;
    }
    if (const ObjPtr underline = FindUnderline(entry, button)) m_ObjectiveToUnderline[objective.Get()] = underline;
    m_ObjectiveToInstance[objective.Get()] = entry;
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    AdjustSpriteAnchorsSize(entry, settings ? settings->ObjectiveSpriteSizeCoef : 1.0f);
    const ObjPtr check = Child(entry, "CheckMark");
    if (IsValid(check, "Template.CheckMark"))
    {
        // Takes the saved state at build time, so a character found earlier keeps its check mark
        // after a switch of bars.
        check->SetActive(objective->Found);
        m_ObjectiveToCheckMarks[objective.Get()] = check;
    }
    return entry;
}

// Places the opening or closing marker; its position comes from being created before or after the
// members of the group. If the marker has a "Key" child, it is registered for the group and shown
// while some member is still to be found.
void GameplayBars::InstantiateGroupTemplate(bool start, int group, const ObjPtr& parent)
{
    // Crossed on purpose: the portrait bar shows the landscape markers and the reverse.
    const bool portrait = m_CurrentBar == EBar::Portrait;
    const ObjPtr& tmpl = portrait ? (start ? m_GroupStartLandscapeTemplate : m_GroupEndLandscapeTemplate)
                                  : (start ? m_GroupStartPortraitTemplate : m_GroupEndPortraitTemplate);
    if (!tmpl) return;
    const ObjPtr marker = CreateInstance(tmpl, parent);
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    AdjustSpriteAnchorsSize(marker, settings ? settings->GroupSpritesSizeCoef : 1.0f);
    if (const ObjPtr key = Child(marker, "Key"))
    {
        m_GroupIdxToKey[group] = key;
        key->SetActive(!IsGroupFound(group));
        AdjustSpriteSizeDelta(marker, settings ? settings->GroupKeySpriteSizeCoef : 1.0f, "Key");
    }
}

// Centres the sprite and makes it cover the given fraction of its entry. A coefficient of 0.8 puts
// the anchors at 0.1 and 0.9 on both axes; 1 spans the whole entry, which is also the fallback
// without settings.
void GameplayBars::AdjustSpriteAnchorsSize(const ObjPtr& entry, float coef)
{
    const ObjPtr sprite = Child(entry, "Sprite");
    const Engine::Ptr<Engine::RectNode> rect = sprite ? Engine::RectNode::Of(sprite) : nullptr;
    if (!IsValid(rect, "Template.Sprite")) return;
    rect->SetAnchorMin(Engine::Vector2(0.5f - coef / 2, 0.5f - coef / 2));
    rect->SetAnchorMax(Engine::Vector2(0.5f + coef / 2, 0.5f + coef / 2));
}

// Multiplies the current size, so 100 by 100 with 1.2 becomes 120 by 120. A second call on the
// same object would scale it again, which is why it is applied once to a fresh clone.
void GameplayBars::AdjustSpriteSizeDelta(const ObjPtr& entry, float coef, const std::string& name)
{
    const ObjPtr child = Child(entry, name);
    const Engine::Ptr<Engine::RectNode> rect = child ? Engine::RectNode::Of(child) : nullptr;
    if (!IsValid(rect, "Template." + name)) return;
    rect->SetSizeDelta(rect->SizeDelta() * coef);
}

// Builds the entry shared by all gestures of one kind, with its sprite picked by the kind's
// number.
void GameplayBars::CreateEcoCitizenGestureInstance(const ObjPtr& parent, EEcoCitizenGesture kind)
{
    if (!m_EcoCitizenGestureTemplate) return;
    const ObjPtr entry = CreateInstance(m_EcoCitizenGestureTemplate, parent);
    m_GestureToInstance[kind] = entry;
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    AdjustSpriteAnchorsSize(entry, settings ? settings->EcoCitizenGestureSpriteSizeCoef : 1.0f);
    const ObjPtr sprite = Child(entry, "Sprite");
    Engine::Ptr<Engine::Button> button;
    if (IsValid(sprite, "Template.Sprite"))
    {
        const Engine::Ptr<SpriteSelector> selector = sprite->GetComponent<SpriteSelector>();
        if (IsValid(selector, "Sprite.SpriteSelector")) selector->SetSprite(static_cast<int>(kind));
        button = sprite->GetComponent<Engine::Button>();
        if (IsValid(button, "Template.Sprite.Button")) m_ButtonToGesture[button.Get()] = kind;
    }
    const ObjPtr counter = Child(entry, "Counter");
    if (IsValid(counter, "Template.Counter"))
    {
        m_GestureToCounter[kind] = counter;
        const ObjPtr text = Child(counter, "CounterText");
        if (const Engine::Ptr<Engine::TextLabel> label = text ? text->GetComponent<Engine::TextLabel>() : nullptr)
            m_GestureToCounterText[kind] = label;
        // Needs the label table filled first, since SetGestureCounter returns early for a kind
        // without a label. With canActivate false it hides the counter and starts no timer.
        SetGestureCounter(kind, false, false);
    }
    if (const ObjPtr underline = FindUnderline(entry, button)) m_GestureToUnderline[kind] = underline;
    const ObjPtr check = Child(entry, "CheckMark");
    if (IsValid(check, "Template.CheckMark"))
    {
        // Must come before ActivateCheckMark, which returns early when the mark is already active;
        // a template saved with the mark on would otherwise show the kind as complete.
        check->SetActive(false);
        m_GestureToCheckMarks[kind] = check;
        ActivateCheckMark(kind, false, false);
    }
}

// Lists selectors that are icons and active in the scene, with the template of the current
// orientation.
void GameplayBars::CreateInteractiveMapInstances(const ObjPtr& parent)
{
    const ObjPtr& tmpl = m_CurrentBar == EBar::Portrait ? m_MapSelectorTemplatePortrait : m_MapSelectorTemplateLandcape;
    if (!tmpl) return;
    // A copy: building an entry may read the sorted list again.
    const InteractiveMapSelector::List sorted = InteractiveMapSelector::GetSortedMaps();
    for (const Engine::Ptr<InteractiveMapSelector>& selector : sorted)
        if (selector && selector->IsIcon() && selector->GetSceneObject()->ActiveInHierarchy())
            CreateMapInstance(tmpl, parent, selector);
}

// Builds one map entry. Lock state, fill and name are read once here; later changes to the play
// mark and the name go through the tables filled below.
void GameplayBars::CreateMapInstance(const ObjPtr& tmpl, const ObjPtr& parent,
                                     const Engine::Ptr<InteractiveMapSelector>& selector)
{
    const ObjPtr entry = CreateInstance(tmpl, parent);
    const EMap map = selector->Map();
    entry->SetName(Engine::EnumName(map));
    m_MapSelectorToInstance[selector.Get()] = entry;
    const ObjPtr sprite = Child(entry, "Sprite");
    if (IsValid(sprite, "Template.Sprite"))
    {
        const Engine::Ptr<Engine::Image> image = sprite->GetComponent<Engine::Image>();
        if (IsValid(image, "Template.Image")) image->SetSprite(selector->Sprite());
        const Engine::Ptr<Engine::Button> button = sprite->GetComponent<Engine::Button>();
        if (IsValid(button, "Template.Sprite.Button"))
        {
            m_ButtonToMapSelector[button.Get()] = selector;
            m_MapSelectorToButton[selector.Get()] = button;
        }
        // The result is not needed: map icons find their underline by button alone, with no table
        // by selector.
        FindUnderline(entry, button);
    }
    const ObjPtr play = Child(entry, "Play");
    if (IsValid(play, "Play"))
    {
        m_MapSelectorToPlay[selector.Get()] = play;
        // Stays hidden until OnMoveToMapSelector reports this map as selected.
        play->SetActive(false);
    }
    const ObjPtr locked = Child(entry, "Locked");
    if (IsValid(locked, "Locked")) locked->SetActive(LevelDesignTBL::IsLeveLocked(map));
    const ObjPtr filler = Child(entry, "Filler");
    const Engine::Ptr<Engine::Image> fillerImage = filler ? filler->GetComponent<Engine::Image>() : nullptr;
    if (IsValid(fillerImage, "Filler"))
    {
        // Stored before the call below, which finds the image through this table.
        m_MapSelectorToFiller[selector.Get()] = fillerImage;
        ActivateMapSelectorFiller(selector, true);
    }
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    AdjustSpriteSizeDelta(entry, settings ? settings->MapSelectorSpriteSizeCoefOnBars : 1.0f, "Sprite");
    const ObjPtr name = Child(entry, "MapName");
    const Engine::Ptr<Engine::TextLabel> label = name ? name->GetComponent<Engine::TextLabel>() : nullptr;
    if (IsValid(label, "MapName"))
    {
        label->SetText(MapText(map));
        // Kept so OnLoadLanguage can translate the name without rebuilding the entry.
        m_MapToText[map] = label;
    }
}

// Refreshes visibility, fill and colour together. The colour depends on whether the map is on its
// first play; without settings the current colour is kept. A selector with no entry returns before
// it is dereferenced.
void GameplayBars::ActivateMapSelectorFiller(const Engine::Ptr<InteractiveMapSelector>& selector, bool active)
{
    const auto it = m_MapSelectorToFiller.find(selector.Get());
    if (it == m_MapSelectorToFiller.end() || !it->second) return;
    it->second->GetSceneObject()->SetActive(active);
    it->second->SetFillAmount(selector->FillAmount());
    if (const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance())
        it->second->SetColor(settings->GetFillerColor(ProgressionSave::FirstPlay(selector->Map())));
}

// The old play mark is hidden before the new one is shown, so when former and selected are the
// same the mark ends up visible. A locked map is scrolled to but gets no play mark.
void GameplayBars::OnMoveToMapSelector(const Engine::Ptr<InteractiveMapSelector>& former,
                                       const Engine::Ptr<InteractiveMapSelector>& selected)
{
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    if (!bar || !bar->Bar()) return;
    if (const ObjPtr entry = EntryOf(selected)) bar->SnapScrollerTo(entry->NodePtr(), 0);
    if (former)
        if (const auto play = m_MapSelectorToPlay.find(former.Get()); play != m_MapSelectorToPlay.end())
            Show(play->second, false);
    if (selected)
        if (const auto play = m_MapSelectorToPlay.find(selected.Get()); play != m_MapSelectorToPlay.end())
            Show(play->second, !LevelDesignTBL::IsLeveLocked(selected->Map()));
}

void GameplayBars::OnLoadLanguage()
{
    for (const auto& [map, label] : m_MapToText)
        if (label) label->SetText(MapText(map));
}

Engine::Ptr<Engine::SceneObject> GameplayBars::EntryOf(const Engine::Ptr<InteractiveMapSelector>& selector) const
{
    const auto it = m_MapSelectorToInstance.find(selector.Get());
    return it == m_MapSelectorToInstance.end() ? nullptr : it->second;
}

// Handles characters and gesture kinds apart, then passes the hit on to the bar in either case.
// With restore set, the check mark of a character appears without scrolling or bumping. Progress
// is saved just for new finds, so a repeated hit does not save again.
void GameplayBars::OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound,
                                      bool restore)
{
    if (objective)
    {
        if (const Engine::Ptr<InteractiveObjective> character = objective.As<InteractiveObjective>())
        {
            if (const auto it = m_ObjectiveToCheckMarks.find(character.Get()); it != m_ObjectiveToCheckMarks.end())
            {
                Show(it->second, true);
                if (!restore) AnimateObject(EntryOf(objective), justFound);
            }
            const int group = character->Group();
            // The key table acts as the filter for real groups: only those with markers have a
            // key. IsGroupFound reads the Found flags, so the objective's own flag must already be
            // set when the event arrives.
            if (const auto key = m_GroupIdxToKey.find(group); key != m_GroupIdxToKey.end() && IsGroupFound(group))
            {
                Show(key->second, false);
                // Called before the flight starts, so it does not depend on the camera callback
                // being reached.
                HitableObject::PreSaveGroup(group);
                const Engine::Vector3 target = HitableObject::GetGroupObjectivesPosition(group);
                const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
                // Completing a group sends the camera to its position and ends the group on
                // arrival. If MoveTo returns false, the ending is run directly below, so it is not
                // lost.
                const bool flies = CameraController::MoveTo(
                    target, camera ? camera->MoveToObjectiveZoomMu : 0.0f,
                    Engine::Delegate<void()>(this, [this, group, restore] { OnEndGroup(group, restore); }), -1.0f,
                    false, nullptr);
                if (!flies) OnEndGroup(group, restore);
            }
        }
        else if (const Engine::Ptr<InteractiveEcoCitizenGesture> gesture = objective.As<InteractiveEcoCitizenGesture>())
        {
            // The check mark and the counter complement each other: when the last gesture of a
            // kind is found, the mark appears and the counter is hidden.
            ActivateCheckMark(gesture->Gesture(), true, justFound);
            SetGestureCounter(gesture->Gesture(), true, justFound);
        }
        if (justFound) objective->SaveObjectFound();
    }
    if (const Engine::Ptr<GameplayBar> bar = CurrentBar()) bar->OnBaseObjectiveHit(objective, justFound, restore);
}

// A group already ended is answered from m_FoundGroups. Otherwise one member not yet found is
// enough for false; null members are skipped, and an unknown group counts as found, so its key
// would be hidden.
bool GameplayBars::IsGroupFound(int group) const
{
    if (m_FoundGroups.contains(group)) return true;
    const InteractiveObjective::List* list = InteractiveObjective::GetGroup(group);
    if (!list) return true;
    for (const Engine::Ptr<InteractiveObjective>& objective : *list)
        if (objective && !objective->Found) return false;
    return true;
}

void GameplayBars::OnEndGroup(int group, bool restore)
{
    // Recorded before the members are hit, so a check of this group made during those hits already
    // gives true.
    m_FoundGroups.insert(group);
    HitableObject::HitGroupObjectives(group, restore);
}

// Scrolls first so the bump happens where the player can see it. A new find passes 1.0 to the
// animator, a repeated hit 0.25.
void GameplayBars::AnimateObject(const ObjPtr& entry, bool justFound)
{
    if (!entry) return;
    if (const Engine::Ptr<GameplayBar> bar = CurrentBar()) bar->SnapScrollerTo(entry->NodePtr(), 0);
    UI_BaseAnimator::BumpOnceAndDelete(entry, nullptr, nullptr, justFound ? 1.0f : 0.25f);
}

// Shows the mark once the whole kind is complete. With three gestures, the first two hits just
// bump the entry; the third shows the mark, bumps and, if new, plays the sound; later hits stop at
// the early return, as the mark is already active.
void GameplayBars::ActivateCheckMark(EEcoCitizenGesture kind, bool animate, bool justFound)
{
    const bool complete = InteractiveEcoCitizenGesture::IsGestureComplete(kind);
    const auto it = m_GestureToCheckMarks.find(kind);
    if (it == m_GestureToCheckMarks.end() || !it->second || it->second->ActiveSelf()) return;
    it->second->SetActive(complete);
    if (!animate) return;
    AnimateObject(EntryOf(kind), justFound);
    if (justFound && complete)
        SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::EcoCitizenComplete), 1.0f, Engine::Value(), 0.7f);
}

// Shows the "found / total" text for a while after a hit. The counter is hidden when the kind is
// complete, or when canActivate is false, which is how a fresh entry is initialized.
void GameplayBars::SetGestureCounter(EEcoCitizenGesture kind, bool canActivate, bool justFound)
{
    const auto text = m_GestureToCounterText.find(kind);
    if (text == m_GestureToCounterText.end()) return;
    int found = 0;
    const int total = InteractiveEcoCitizenGesture::CountFoundGestures(kind, found);
    if (const auto counter = m_GestureToCounter.find(kind); counter != m_GestureToCounter.end())
        Show(counter->second, canActivate && found != total);
    if (!canActivate) return;
    if (text->second) text->second->SetText(Counter(found, total));
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    const float shown =
        settings ? (justFound ? settings->GestureFirstDisplayTime : settings->GestureSecondDisplayTime) : 0.0f;
    const size_t i = KindIndex(kind);
    // Takes the longer of the remaining and the new time, so a repeated hit cannot shorten the
    // display: with 3 seconds left and 1 requested, 3 stays.
    if (i < m_GestureCounterTime.size()) m_GestureCounterTime[i] = Engine::Mathf::Max(m_GestureCounterTime[i], shown);
}

// Gives -1, the same value as an idle timer, for a kind outside the table.
float GameplayBars::GestureCounterTime(EEcoCitizenGesture kind) const
{
    const size_t i = KindIndex(kind);
    return i < m_GestureCounterTime.size() ? m_GestureCounterTime[i] : -1.0f;
}

// Hides a counter in the frame its timer crosses zero. With 0.05 left and frames of 0.02 it goes
// to 0.03, 0.01 and then -0.01, where the counter is hidden; from then on the first test skips it.
void GameplayBars::UpdateCounterTime()
{
    const float dt = Engine::Time::DeltaTime();
    for (size_t i = 0; i < m_GestureCounterTime.size(); ++i)
    {
        if (!(m_GestureCounterTime[i] > 0.0f)) continue;
        m_GestureCounterTime[i] -= dt;
        if (m_GestureCounterTime[i] > 0.0f) continue;
        // Looked up at expiry rather than stored with the timer, since the bar may have been
        // rebuilt while it ran.
        if (const auto counter = m_GestureToCounter.find(static_cast<EEcoCitizenGesture>(static_cast<int>(i)));
            counter != m_GestureToCounter.end())
            Show(counter->second, false);
    }
}

// Measures the time without a clue: an open clue keeps the timer at zero, so the full wait starts
// again once it closes.
void GameplayBars::UpdateRandomClue()
{
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    if (bar && bar->IsClueActive())
    {
        m_TutorialRandomClueTime = 0.0f;
        return;
    }
    m_TutorialRandomClueTime += Engine::Time::DeltaTime();
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    if (m_TutorialRandomClueTime < (settings ? settings->TutorialRandomClueTime : 0.0f)) return;
    // Reset before the clue is shown, so if there is nothing left to hint at, the next try comes
    // after another full wait.
    m_TutorialRandomClueTime = 0.0f;
    ShowRandomClue();
}

// Prefers characters: gestures are considered when no unfound, active character remains. Objects
// inactive in the scene are left out, so a clue does not point at something the player cannot
// reach yet. Null means there is nothing to suggest.
Engine::Ptr<InteractiveBaseObjective> GameplayBars::SelectRandomObjective() const
{
    std::vector<Engine::Ptr<InteractiveBaseObjective>> candidates;
    for (const Engine::Ptr<InteractiveObjective>& objective : InteractiveObjective::Objectives())
        if (objective && !objective->Found && objective->GetSceneObject()->ActiveInHierarchy())
            candidates.push_back(objective);
    if (candidates.empty())
        for (const Engine::Ptr<InteractiveEcoCitizenGesture>& gesture :
             InteractiveEcoCitizenGesture::EcoCitizenGestures())
            if (gesture && !gesture->Found && gesture->GetSceneObject()->ActiveInHierarchy())
                candidates.push_back(gesture);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
}

// Does for a random target what a click on its button does: sets the clue, scrolls to the entry
// and underlines it. The clue is set even when the target has no entry in the bar.
void GameplayBars::ShowRandomClue()
{
    const Engine::Ptr<InteractiveBaseObjective> subject = SelectRandomObjective();
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    if (!subject || !bar) return;
    if (const Engine::Ptr<InteractiveObjective> character = subject.As<InteractiveObjective>())
    {
        bar->SetClue(character, false);
        if (const ObjPtr entry = EntryOf(subject))
        {
            bar->SnapScrollerTo(entry->NodePtr(), 0);
            const auto underline = m_ObjectiveToUnderline.find(character.Get());
            ActivateUnderline(underline != m_ObjectiveToUnderline.end() ? underline->second : nullptr);
        }
    }
    else if (const Engine::Ptr<InteractiveEcoCitizenGesture> gesture = subject.As<InteractiveEcoCitizenGesture>())
    {
        bar->SetClue(gesture->Gesture(), false);
        if (const ObjPtr entry = EntryOf(gesture->Gesture()))
        {
            bar->SnapScrollerTo(entry->NodePtr(), 0);
            const auto underline = m_GestureToUnderline.find(gesture->Gesture());
            ActivateUnderline(underline != m_GestureToUnderline.end() ? underline->second : nullptr);
        }
    }
}

// Keeps at most one underline lit by hiding the previous one first. Null just clears it, and
// passing the same underline again leaves it visible.
void GameplayBars::ActivateUnderline(const ObjPtr& underline)
{
    Show(m_ActiveUnderline, false);
    m_ActiveUnderline = underline;
    Show(m_ActiveUnderline, true);
}

void GameplayBars::OnCloseClue()
{
    Show(m_ActiveUnderline, false);
    m_ActiveUnderline = nullptr;
}

// Routes a click by looking the button up in the three tables; a button is registered in one of
// them when its entry is built. A button found in none still plays its sound and clears the
// underline.
void GameplayBars::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (!button) return;
    if (const ButtonSoundDlg& sound = PlayButtonSound()) sound(button->GetSceneObject()->Name());
    const auto underline = m_ButtonToUnderline.find(button.Get());
    ActivateUnderline(underline != m_ButtonToUnderline.end() ? underline->second : nullptr);
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    if (!bar) return;
    // This is the node carrying the button, the Sprite child for list entries, and not the root of
    // the entry that ShowRandomClue scrolls to.
    const Engine::Ptr<Engine::Node> entry = button->GetSceneObject()->NodePtr();
    if (const auto objective = m_ButtonToObjective.find(button.Get()); objective != m_ButtonToObjective.end())
    {
        bar->SetClue(objective->second, false);
        bar->SnapScrollerTo(entry, 0);
    }
    else if (const auto gesture = m_ButtonToGesture.find(button.Get()); gesture != m_ButtonToGesture.end())
    {
        bar->SetClue(gesture->second, false);
        bar->SnapScrollerTo(entry, 0);
    }
    else if (const auto selector = m_ButtonToMapSelector.find(button.Get()); selector != m_ButtonToMapSelector.end())
    {
        // Held by value: the hit may rebuild the entries.
        const Engine::Ptr<InteractiveMapSelector> icon = selector->second;
        if (icon) icon->OnHit(true);
        bar->SnapScrollerTo(entry, 0);
    }
}

// Hands over the layout refresh as a callback, so the bar can have it run when the voucher has
// changed the content.
void GameplayBars::OnUnlockAirportVoucher()
{
    if (const Engine::Ptr<GameplayBar> bar = CurrentBar())
        bar->ActivateAirportVoucher(Engine::Delegate<void()>::Bind(this, &GameplayBars::ForceContentSizeRefresh));
}

// Sizes and gesture order come from the data tables, so the current bar is rebuilt by force, and a
// further layout refresh is queued for the next OnFrame.
void GameplayBars::OnUpdatedTBL()
{
    SelectBar(m_CurrentBar, true);
    m_ForceRefresh = 1;
}

// Makes the layout recompute by switching objects off and on after a canvas update. The second
// pass works from the sizes the first one produced, and the canvas above is toggled last. The
// active states end as true, even if the bar root was inactive before.
void GameplayBars::ForceContentSizeRefresh()
{
    const Engine::Ptr<GameplayBar> bar = CurrentBar();
    const ObjPtr root = bar && bar->Bar() ? bar->Bar()->GetSceneObject() : nullptr;
    for (int pass = 0; pass < 2; ++pass)
    {
        Engine::Canvas::ForceUpdateCanvases();
        if (root)
        {
            root->SetActive(false);
            root->SetActive(true);
        }
    }
    Engine::Canvas* canvas = Engine::Canvas::Above(*GetSceneObject());
    if (IsValid(canvas, "Canvas"))
    {
        const ObjPtr obj = canvas->GetSceneObject();
        obj->SetActive(false);
        obj->SetActive(true);
    }
}

// The lookups from here on give null for something without an entry, such as an object not shown
// in the current bar, so callers test the result instead of assuming an entry exists.
Engine::Ptr<Engine::SceneObject> GameplayBars::EntryOf(const Engine::Ptr<InteractiveBaseObjective>& objective) const
{
    const auto it = m_ObjectiveToInstance.find(objective.Get());
    return it == m_ObjectiveToInstance.end() ? nullptr : it->second;
}

Engine::Ptr<Engine::SceneObject> GameplayBars::EntryOf(EEcoCitizenGesture kind) const
{
    const auto it = m_GestureToInstance.find(kind);
    return it == m_GestureToInstance.end() ? nullptr : it->second;
}

// Groups without markers, or whose marker has no "Key" child, give null.
Engine::Ptr<Engine::SceneObject> GameplayBars::GroupKey(int group) const
{
    const auto it = m_GroupIdxToKey.find(group);
    return it == m_GroupIdxToKey.end() ? nullptr : it->second;
}

} // namespace VUDaza
