/*
 * Drives the heads-up bar of a map and its clue panel. A caller picks a subject, either an
 * objective or a gesture kind; SetClue builds the list of clue pages for it, and SetClueIdx shows
 * one page and chooses the single Next button that fits it. That button leads to the next page
 * directly, through a popup or through an ad, or moves the camera to the subject. The bar also
 * scrolls itself with two timers, one that snaps to an element and one that shows off the whole
 * bar, and they must not run together. Some state is static and outlives a bar: the button events,
 * the free screen area and the record of maps already scrolled.
 */
#include "game/gameplay/GameplayBar.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/Finder.h"
#include "framework/core/QBLog.h"
#include "framework/core/Singleton.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/TextSizer.h"
#include "framework/input/Uninput.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Matht.h"
#include "framework/util/QBTimer.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/BlackFader.h"
#include "game/app/DC_Launcher.h"
#include "game/app/EAdResult.h"
#include "game/app/Main.h"
#include "game/app/QBAds.h"
#include "game/data/CameraTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/TutorialInfoScript.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

using namespace Const;
using QBTools::Localization;
using QBTools::EngineExtensions::IsValid;

namespace
{
// A null element is skipped, so callers can show or hide parts that the lookup did not find.
void Show(const Engine::Ptr<Engine::SceneObject>& obj, bool shown)
{
    if (obj) obj->SetActive(shown);
}
// The same for a component, whose whole scene object is shown or hidden.
template <class T>
void Show(const Engine::Ptr<T>& cmp, bool shown)
{
    if (cmp) cmp->GetSceneObject()->SetActive(shown);
}
bool ActiveInScene(const Engine::Ptr<InteractiveBaseObjective>& objective)
{
    return objective && objective->GetSceneObject()->ActiveInHierarchy();
}
// Replaces the first "{0}" and the first "{1}" only; 3 is the length of such a mark. "Map_{0}_{1}"
// with "Cat" and "2" gives "Map_Cat_2".
std::string Replace01(const std::string& format, const std::string& a, const std::string& b)
{
    std::string out = format;
    if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, a);
    if (const size_t at = out.find("{1}"); at != std::string::npos) out.replace(at, 3, b);
    return out;
}
// Without a sound manager the volume counts as 1, so the bar shows the sound as on.
float MasterVolume()
{
    const auto sound = QBTools::Singleton<QBTools::Sound::SoundManager>::Instance();
    return sound ? sound->MasterVolume() : 1.0f;
}
} // namespace

// The part of the screen left free by the bar, as fractions of the screen; until ComputeSafeZone
// runs it is the whole screen.
Engine::Rect& GameplayBar::s_Constraints()
{
    static Engine::Rect constraints(0, 0, 1, 1);
    return constraints;
}
bool& GameplayBar::s_StartAutoScrollAnim()
{
    static bool start = true;
    return start;
}
// Maps whose bar has already done its opening scroll. Being static, the set survives scene
// changes, so the scroll is not repeated on a later visit.
std::set<EMap>& GameplayBar::s_StartedAutoScrollAnim()
{
    static std::set<EMap> started;
    return started;
}
Engine::Event<>& GameplayBar::OnHomeButton()
{
    static Engine::Event<> e;
    return e;
}
Engine::Event<>& GameplayBar::OnSettingsButton()
{
    static Engine::Event<> e;
    return e;
}
Engine::Event<>& GameplayBar::OnCloseClue()
{
    static Engine::Event<> e;
    return e;
}
Engine::Event<>& GameplayBar::OnInfoButton()
{
    static Engine::Event<> e;
    return e;
}
Engine::Event<>& GameplayBar::OnAirportVoucherButton()
{
    static Engine::Event<> e;
    return e;
}

void GameplayBar::ResetForTests()
{
    s_Constraints() = Engine::Rect(0, 0, 1, 1);
    s_StartAutoScrollAnim() = true;
    s_StartedAutoScrollAnim().clear();
    OnHomeButton().Clear();
    OnSettingsButton().Clear();
    OnCloseClue().Clear();
    OnInfoButton().Clear();
    OnAirportVoucherButton().Clear();
}

void GameplayBar::Initialize()
{
    QBObject::Initialize();
    // Arms the opening scroll for the new bar; the first frame update that is free to start it
    // clears the flag again.
    s_StartAutoScrollAnim() = true;
    m_AutoScroll = AddQBComponent<QBTools::QBTimer>(false);
    m_AutoScroll->SetValue.Add(Engine::Delegate<void(float)>::Bind(this, &GameplayBar::SetAutoScrollValue));
    m_AutoScrollAnim = AddQBComponent<QBTools::QBTimer>(false);
    m_AutoScrollAnim->SetValue.Add(Engine::Delegate<void(float)>::Bind(this, &GameplayBar::SetAutoScrollAnimValue));
    // Read once here; the choice of Next buttons uses this stored answer for the life of the bar.
    m_Tutorial = LevelDesignTBL::IsTutorial(EMap::Count);
    // The event is static and outlives the bar, so Shutdown must remove a handler built from the
    // same object and method.
    TutorialInfoScript::OnTutorialInfoButton().Add(Engine::Delegate<void()>::Bind(this, &GameplayBar::CloseClue));
}

void GameplayBar::Shutdown()
{
    QBObject::Shutdown();
    TutorialInfoScript::OnTutorialInfoButton().Remove(Engine::Delegate<void()>::Bind(this, &GameplayBar::CloseClue));
}

void GameplayBar::FrameUpdate()
{
    QBObject::FrameUpdate();
    // During a black fade the opening scroll stays armed and waits, so it does not play unseen.
    if (!BlackFader::IsFading()) UpdateAutoScroller();
}

// Finds a button by object name, binds its handler and sets whether it shows. A missing button is
// reported under the label and gives null. Each call adds a handler, so look a given button up
// once.
Engine::Ptr<Engine::Button> GameplayBar::FindButton(const Engine::Ptr<Engine::SceneObject>& root,
                                                    const std::string& name, const Action& onClick, bool shown,
                                                    const std::string& label)
{
    const Engine::Ptr<Engine::SceneObject> obj = root ? QBTools::Finder::FindSceneObject(root, name) : nullptr;
    const Engine::Ptr<Engine::Button> button = obj ? obj->GetComponent<Engine::Button>() : nullptr;
    if (!IsValid(button, label)) return nullptr;
    if (onClick) button->OnClick().Add(onClick);
    obj->SetActive(shown);
    return button;
}

// Without a bar nothing else is looked up, and the other methods then skip the null members. The
// authored size and scales are stored here, before any ratio is applied, because SetSizeRatio
// multiplies them.
void GameplayBar::SetupRootBar(const Engine::Ptr<Engine::SceneObject>& root,
                               const Engine::Ptr<Engine::SceneObject>& clue, const std::string& name)
{
    m_Bar = root ? Engine::RectNode::Of(root) : nullptr;
    if (!IsValid(m_Bar, name)) return;
    m_BarSizeDelta = m_Bar->SizeDelta();

    m_ScrollRect = root->GetComponent<Engine::ScrollView>();
    if (IsValid(m_ScrollRect, "ScrollRect"))
    {
        m_ScrollRect->OnValueChanged().Add(
            Engine::Delegate<void(const Engine::Vector2&)>::Bind(this, &GameplayBar::OnScrollValueChanged));
        if (const Engine::Ptr<Engine::RectNode>& content = m_ScrollRect->Content())
            m_ContentScale = content->LocalScale();
    }
    FindClueElements(clue, name);

    m_Home = FindButton(root, "Home", Action::Bind(this, &GameplayBar::OnHomeUIButton), true, "Home");
    m_Settings = FindButton(root, "Settings", Action::Bind(this, &GameplayBar::OnSettingsUIButton), false, "Settings");
    m_SoundOn = FindButton(root, "SoundOn", Action::Bind(this, &GameplayBar::OnSoundUIButton), false, "SoundOn");
    m_SoundOff = FindButton(root, "SoundOff", Action::Bind(this, &GameplayBar::OnSoundUIButton), false, "SoundOff");
    m_Title = QBTools::Finder::FindSceneObject(root, "Title");
    // Called for its report only; a missing title does not stop the setup.
    IsValid(m_Title, "Title");
    m_Sound = QBTools::Finder::FindSceneObject(root, "Sound");
    if (IsValid(m_Sound, "Sound")) m_Sound->SetActive(false);
    // Comes last, so that the clue panel is already known and is hidden along with the bar.
    ActivateBar(false);
}

void GameplayBar::FindClueElements(const Engine::Ptr<Engine::SceneObject>& clue, const std::string& name)
{
    m_Clue = clue;
    if (!IsValid(m_Clue, name + ".Clue")) return;
    m_ClueScale = m_Clue->GetNode().LocalScale();
    const auto find = [&clue](std::string_view part) { return QBTools::Finder::FindSceneObject(clue, part); };
    const Engine::Ptr<Engine::SceneObject> text = find("ClueText");
    m_ClueText = text ? text->GetComponent<Engine::TextLabel>() : nullptr;
    IsValid(m_ClueText, name + ".ClueText");
    const Engine::Ptr<Engine::SceneObject> background = find("Background");
    m_TextSizer = background ? background->GetComponent<QBTools::UI::TextSizer>() : nullptr;
    IsValid(m_TextSizer, name + ".Background");

    m_Prev = FindButton(clue, "Prev", Action::Bind(this, &GameplayBar::OnPrevUIButton), false, "Prev");
    // The enum value serves as array index and its member name as object name. The order of the
    // members, the names in the template and the comparison in ActivateNavigationButtons must
    // therefore stay in step.
    for (int i = 0; i < 6; ++i)
    {
        const ENextButton kind = static_cast<ENextButton>(i);
        const std::string member(Engine::EnumName(kind));
        m_NextButtons[static_cast<size_t>(i)] =
            FindButton(clue, member, Action(this, [this, kind] { OnNextUIButton(kind); }), false, member);
    }
    // Any one of these three switches shows the shortcut button, which reaches the camera move
    // without going through the clue pages.
    const bool cheat = QBTools::CheatActivator::CheatEnabled() || Engine::Application::IsEditor() ||
                       DC_Launcher::CheatMagnifyingGlass();
    m_CheatMagnifyingGlass =
        FindButton(clue, "CheatMagnifyingGlass", Action::Bind(this, &GameplayBar::OnMagnifyingGlassUIButton), cheat,
                   "CheatMagnifyingGlass");
    m_Header = find("Header");
    if (IsValid(m_Header, "Header"))
    {
        m_HeaderTextSizer = m_Header->GetComponent<QBTools::UI::TextSizer>();
        IsValid(m_HeaderTextSizer, "HeaderTextSizer");
        const Engine::Ptr<Engine::SceneObject> headerText = QBTools::Finder::FindSceneObject(m_Header, "HeaderText");
        m_HeaderText = headerText ? headerText->GetComponent<Engine::TextLabel>() : nullptr;
        IsValid(m_HeaderText, "HeaderText");
        m_Header->SetActive(false);
    }
    FindButton(clue, "Close", Action::Bind(this, &GameplayBar::CloseClue), true, "Close");
}

// Turning the bar off hides the clue panel but keeps its subject, so IsClueActive may still be
// true. Both scroll timers are stopped in either direction.
void GameplayBar::ActivateBar(bool active)
{
    if (m_Bar) m_Bar->GetSceneObject()->SetActive(active);
    if (!active) Show(m_Clue, false);
    SetQBActive(active);
    if (m_AutoScrollAnim && m_AutoScrollAnim->IsRunning()) m_AutoScrollAnim->StopTimer(true);
    if (m_AutoScroll && m_AutoScroll->IsRunning()) m_AutoScroll->StopTimer(true);
}

// ---- the clue panel ----

void GameplayBar::SetClue(const Engine::Ptr<InteractiveObjective>& subject, bool forceRefresh)
{
    // A copy: the caller may pass the current subject itself, which CloseClue clears.
    const Engine::Ptr<InteractiveObjective> objective = subject;
    // Choosing the subject already shown acts as a toggle and closes the panel. With forceRefresh
    // it is closed and built again, so OnCloseClue is raised even though the panel comes back.
    if (objective && objective == m_InteractiveObjective)
    {
        CloseClue();
        if (!forceRefresh) return;
    }
    // CloseClue leaves the page number alone, so it can still be read here and the refresh returns
    // to the same page. If the new list is shorter than that, SetClueIdx closes the panel.
    const int page = m_ClueIdx;
    m_InteractiveObjective = objective;
    m_Gesture = EEcoCitizenGesture::Count;
    m_InteractionName = objective ? objective->GetSceneObject()->Name() : std::string();
    m_LevelNameForClueIdx = BaseSceneManager::SceneName();
    SetHeaderText(ComputeHeaderName(m_InteractionName), true);
    // The scene name leads the id: object "Objective_Baker" in scene "Harbor" looks for
    // "Harbor_Objective_Baker_0", then "_1" and so on.
    BuildCluesList(BaseSceneManager::SceneName() + "_{0}_{1}");
    SetClueIdx(forceRefresh ? page : 0);
}

// The gesture form of the toggle above. A refresh starts again at page 0 here, since the next
// gesture to find may have changed.
void GameplayBar::SetClue(EEcoCitizenGesture kind, bool forceRefresh)
{
    if (kind != EEcoCitizenGesture::Count && kind == m_Gesture)
    {
        CloseClue();
        if (!forceRefresh) return;
    }
    // The kind and the index must be set before GetNextGesture is called below, because it picks
    // its candidates from them.
    m_Gesture = kind;
    m_InteractiveObjective = nullptr;
    m_MagnifyingGestureIdx = 0;
    // Returns the size of the kind and writes the number found into its second argument; the
    // header shows both.
    m_GesturesCount = InteractiveEcoCitizenGesture::CountFoundGestures(kind, m_FoundGestures);
    m_InteractionName = std::string(Engine::EnumName(kind));
    // The object name is added so that clue progress is saved for each gesture and not for the
    // whole kind.
    if (const Engine::Ptr<InteractiveEcoCitizenGesture> next = GetNextGesture())
        m_InteractionName += "_" + next->GetSceneObject()->Name();
    m_LevelNameForClueIdx = BaseSceneManager::SceneName();
    SetHeaderText(Replace01(c_CounterFormat, std::to_string(m_FoundGestures), std::to_string(m_GesturesCount)), false);
    BuildCluesList("Gesture_{0}_{1}");
    SetClueIdx(0);
}

// Drops the "Objective_" prefix, 10 characters long, and everything from the first double
// underscore: "Objective_Baker__2" gives "Baker", so numbered copies share one header.
std::string GameplayBar::ComputeHeaderName(const std::string& objectName)
{
    std::string name = objectName.starts_with("Objective_") ? objectName.substr(10) : objectName;
    if (const size_t at = name.find("__"); at != std::string::npos) name.resize(at);
    return name;
}

void GameplayBar::SetHeaderText(const std::string& header, bool localized)
{
    if (!m_Header || !m_HeaderText || !m_HeaderTextSizer) return;
    std::string text = header;
    if (localized)
    {
        const std::string id = "Character_" + header;
        // A character without a translation gets an empty text, which hides the header below
        // instead of showing a raw id.
        text = Localization::Contains(id, false) ? Localization::GetLocalizedText(id) : std::string();
    }
    m_HeaderText->SetText(text);
    // The sizer must run after the text is set, since it fits the panel to the new text.
    m_HeaderTextSizer->Refresh(true);
    m_Header->SetActive(!text.empty());
}

void GameplayBar::BuildCluesList(const std::string& format)
{
    m_Clues.clear();
    // A gesture uses the bare kind here, not m_InteractionName with its object suffix: all
    // gestures of a kind share the same clue texts.
    const std::string subject = m_InteractiveObjective ? m_InteractionName : std::string(Engine::EnumName(m_Gesture));
    for (int i = 0;; ++i)
    {
        const std::string id = Replace01(format, subject, std::to_string(i));
        // The first missing number ends the list, so ids must run from 0 without a gap: with 0, 1
        // and 3 translated, only two clues are shown.
        if (!Localization::Contains(id, false)) break;
        m_Clues.push_back(Localization::GetLocalizedText(id));
    }
    // One extra page at the end carries the magnifying glass; its wording depends on whether the
    // build can show ads.
    if (CanDisplayMagnifyingGlass())
        m_Clues.push_back(Localization::GetLocalizedText(QBAds::HasImplementation() ? "LastClue" : "LastCluePremium"));
}

// Decides whether the subject can be pointed at on the map. A gesture kind needs one that is still
// to be found, and an objective must be active in the scene, or the camera would move to something
// invisible.
bool GameplayBar::CanDisplayMagnifyingGlass() const
{
    if (!MonetizationTBL::CanShowSolution()) return false;
    if (m_Gesture != EEcoCitizenGesture::Count)
    {
        const Engine::Ptr<InteractiveEcoCitizenGesture> next = GetNextGesture();
        return next && !next->Found;
    }
    return !m_InteractiveObjective || ActiveInScene(m_InteractiveObjective);
}

// Collects the gestures of the current kind that are still to be found, keeping to those active in
// the scene if there are some. With one found, one inactive and one active, only the active one is
// returned; without the active one, the inactive one is. A kind with no entry gives an empty list.
std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>> GameplayBar::GetActiveGestures() const
{
    std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>> active;
    std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>> unfound;
    const auto& byKind = InteractiveEcoCitizenGesture::EnumToGestures();
    const auto it = byKind.find(m_Gesture);
    if (it == byKind.end()) return active;
    for (const Engine::Ptr<InteractiveEcoCitizenGesture>& gesture : it->second)
    {
        if (!gesture || gesture->Found) continue;
        unfound.push_back(gesture);
        if (ActiveInScene(gesture)) active.push_back(gesture);
    }
    return active.empty() ? unfound : active;
}

Engine::Ptr<InteractiveEcoCitizenGesture> GameplayBar::GetNextGesture() const
{
    const std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>> candidates = GetActiveGestures();
    // Also protects the remainder below from a division by zero. The remainder wraps the index: 4
    // among 3 candidates picks number 1.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(m_MagnifyingGestureIdx) % candidates.size()];
}

void GameplayBar::SetClueIdx(int i)
{
    // A page outside the list closes the panel, which covers an empty list and a step past either
    // end.
    if (m_Clues.empty() || i < 0 || static_cast<size_t>(i) >= m_Clues.size())
    {
        CloseClue();
        return;
    }
    m_ClueIdx = i;
    if (m_ClueText) m_ClueText->SetText(m_Clues[static_cast<size_t>(i)]);
    if (m_TextSizer) m_TextSizer->Refresh(true);
    ActivateNavigationButtons();
    Show(m_Clue, true);
}

// Tells whether the next page still has to be unlocked. It is free once the subject is found or
// when a later page was reached before: with 3 stored, page 0 is free (1 >= 3 fails) and page 2 is
// locked (3 >= 3 holds).
bool GameplayBar::ShouldWatchAd() const
{
    if (m_Gesture != EEcoCitizenGesture::Count)
    {
        const Engine::Ptr<InteractiveEcoCitizenGesture> next = GetNextGesture();
        if (next && next->Found) return false;
    }
    else if (m_InteractiveObjective && m_InteractiveObjective->Found)
        return false;
    return m_ClueIdx + 1 >= ProgressionSave::GetMaxClueIdx(m_LevelNameForClueIdx, m_InteractionName);
}

void GameplayBar::ActivateNavigationButtons()
{
    const int count = static_cast<int>(m_Clues.size());
    const int i = m_ClueIdx;
    // True when the next page is the last one: with 4 clues, on page 2. The airport launcher keeps
    // it off, so there the last step is offered as a plain clue.
    m_NextClueUnlocksMagnifyingGlass = count == i + 2 && !DC_Launcher::Airport();
    // Saved before ShouldWatchAd reads it, so that the page on show counts as reached.
    ProgressionSave::SetMaxClueIdx(m_LevelNameForClueIdx, m_InteractionName, i + 1);

    ENextButton next = ENextButton::Next;
    // On the last page there is nothing more to unlock: the button is the magnifying glass, or
    // with Count none is chosen.
    if (i + 1 >= count)
        next = CanDisplayMagnifyingGlass() ? ENextButton::MagnifyingGlass : ENextButton::Count;
    else if (ShouldWatchAd())
    {
        // The tutorial offers the unlock buttons without an ad.
        if (m_Tutorial)
            next = m_NextClueUnlocksMagnifyingGlass ? ENextButton::UnlockSolution : ENextButton::UnlockClue;
        else
        {
            const bool last = m_NextClueUnlocksMagnifyingGlass;
            const bool playable = MonetizationTBL::CanPlayAds(!last);
            // When no ad can play, the same step is offered without one, so the player is never
            // stuck on a clue.
            next = last ? (playable ? ENextButton::UnlockSolution_WatchAd : ENextButton::UnlockSolution)
                        : (playable ? ENextButton::UnlockClue_WatchAd : ENextButton::UnlockClue);
        }
    }
    m_ShownNext = next;
    Show(m_Prev, i > 0);
    // Shows the button whose index equals the chosen kind and hides the others, so at most one is
    // visible.
    for (size_t b = 0; b < m_NextButtons.size(); ++b)
        Show(m_NextButtons[b], static_cast<int>(b) == static_cast<int>(next));
}

// A plain clue is given at once, the solution goes through the warning first, and both ad kinds
// share one path; OnWatchAdUIButton tells them apart by m_NextClueUnlocksMagnifyingGlass.
void GameplayBar::OnNextUIButton(ENextButton kind)
{
    switch (kind)
    {
    case ENextButton::Next:
    case ENextButton::UnlockClue:
        MoveToNextClue();
        break;
    case ENextButton::UnlockSolution:
        CheatingIsNotPlaying();
        break;
    case ENextButton::UnlockClue_WatchAd:
    case ENextButton::UnlockSolution_WatchAd:
        OnWatchAdUIButton();
        break;
    case ENextButton::MagnifyingGlass:
        OnMagnifyingGlassUIButton();
        break;
    default:
        break;
    }
}

void GameplayBar::MoveToNextClue()
{
    SetClueIdx(m_ClueIdx + 1);
    SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::ClueGranted), 1.0f);
}

void GameplayBar::CheatingIsNotPlaying()
{
    // When the save asks for the warning, the page changes only through the popup's action;
    // otherwise it changes straight away.
    if (ProgressionSave::PlayCheatingIsNotPlaying())
        Main::PopUp(Localization::GetLocalizedText("CheatingIsNotPlaying"),
                    Action::Bind(this, &GameplayBar::MoveToNextClue), {}, {}, {}, {}, "CheatingIsNotPlayingPopUp");
    else
        MoveToNextClue();
}

void GameplayBar::OnWatchAdUIButton()
{
    SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::ClueRequest), 1.0f);
    QBAds::PrepareVideo(true);
    // Copied now and captured by value, because the popup and the ad finish later, when the member
    // may already describe another page.
    const bool solution = m_NextClueUnlocksMagnifyingGlass;
    const auto onEnd =
        QBAds_Base::OnEndAdDlg(this,
                               [this](EAdResult result)
                               {
                                   // Only an ad watched to its end gives the clue. Other results
                                   // leave the page as it is and explain why, with separate texts
                                   // for no connection and for a skipped ad.
                                   if (result == EAdResult::Finished)
                                   {
                                       MoveToNextClue();
                                       return;
                                   }
                                   const char* id = result == EAdResult::Failed_NoInternet ? "ClueAdFails_NoInternet"
                                                    : result == EAdResult::Skipped         ? "CompleteTheAd"
                                                                                           : "ClueAdFails_Other";
                                   Main::PopUpInfo(Localization::GetLocalizedText(id), {}, "DalbrecInfoPopUp");
                                   SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::ClueFailed), 1.0f);
                               });
    // The video starts only from the popup's action, and its result then comes back through onEnd.
    Main::PopUpWatchAd(
        Localization::GetLocalizedText(solution ? "WatchAdToUnlockSolution" : "WatchAdToUnlockClue"),
        Action(this, [onEnd, solution] { QBAds::ShowVideo(onEnd, solution ? "Solution" : "Clue", true); }),
        Main::DoNothing(), {}, {}, solution ? "WatchAdPopUpSolution" : "WatchAdPopUpClue");
}

// Moves the camera to the objective on show, or to the next gesture still to be found. An inactive
// objective is refused here as well, since the cheat button can call this without the check made
// for the normal button.
void GameplayBar::OnMagnifyingGlassUIButton()
{
    Engine::Ptr<InteractiveBaseObjective> target;
    if (m_InteractiveObjective)
    {
        if (!ActiveInScene(m_InteractiveObjective)) return;
        target = m_InteractiveObjective;
    }
    else if (m_Gesture != EEcoCitizenGesture::Count)
        target = GetNextGesture();
    if (!target) return;
    const Engine::Ptr<CameraTBL> camera = CameraTBL::Instance();
    // Without the camera sheet the move uses a zoom of 0.
    CameraController::MoveTo(target->GetSceneObject()->GetNode().Position(),
                             camera ? camera->MoveToObjectiveZoomMu : 0.0f, nullptr, -1.0f, false, nullptr);
}

void GameplayBar::OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound,
                                     bool restore)
{
    // The first find of the objective on show closes its panel. Other hits, restored ones
    // included, rebuild the panel so that its buttons match the new state.
    if (m_InteractiveObjective)
    {
        if (objective.Get() == m_InteractiveObjective.Get() && justFound && !restore)
            CloseClue();
        else
            SetClue(m_InteractiveObjective, true);
    }
    else if (m_Gesture != EEcoCitizenGesture::Count)
        SetClue(m_Gesture, true);
}

// Clears both kinds of subject and raises the event even if no panel was open. The page number and
// the clue list stay, and SetClue relies on that when it refreshes.
void GameplayBar::CloseClue()
{
    Show(m_Clue, false);
    m_Gesture = EEcoCitizenGesture::Count;
    m_InteractiveObjective = nullptr;
    OnCloseClue().Invoke();
}

bool GameplayBar::IsClueActive() const
{
    return m_InteractiveObjective || m_Gesture != EEcoCitizenGesture::Count;
}

// ---- bar buttons ----

void GameplayBar::OnHomeUIButton()
{
    OnHomeButton().Invoke();
}
void GameplayBar::OnSettingsUIButton()
{
    OnSettingsButton().Invoke();
}
void GameplayBar::OnInfoUIButton()
{
    // Closed before the event, so listeners find the bar without an active clue.
    CloseClue();
    OnInfoButton().Invoke();
}
void GameplayBar::OnAirportVoucherUIButton()
{
    CloseClue();
    OnAirportVoucherButton().Invoke();
}
void GameplayBar::OnSoundUIButton()
{
    if (const auto sound = QBTools::Singleton<QBTools::Sound::SoundManager>::Instance())
        sound->SetMasterVolume(sound->MasterVolume() > 0.1f ? 0.0f : 1.0f);
    SetupSoundButtons(true);
}
void GameplayBar::OnPrevUIButton()
{
    // Page 0 would ask for -1 and close the panel, but this button is hidden there.
    SetClueIdx(m_ClueIdx - 1);
}

// ---- layout and scrolling ----

void GameplayBar::SetSizeRatio(float r)
{
    // Works from the authored width and scales, so repeated calls do not add up: 0.8 followed by
    // 0.5 gives half the authored size, not 0.4. The current height is kept.
    if (m_Bar) m_Bar->SetSizeDelta(Engine::Vector2(m_BarSizeDelta.x * r, m_Bar->SizeDelta().y));
    if (m_ScrollRect)
        if (const Engine::Ptr<Engine::RectNode>& content = m_ScrollRect->Content())
            content->SetLocalScale(m_ContentScale * r);
    if (m_Clue) m_Clue->GetNode().SetLocalScale(m_ClueScale * r);
}

void GameplayBar::SetScrollPosition(float v)
{
    if (!m_ScrollRect) return;
    // A vertical view counts the other way round, so v = 0 becomes 1 and means the start of the
    // bar in both directions.
    if (m_ScrollRect->Vertical())
        m_ScrollRect->SetVerticalNormalizedPosition(1.0f - v);
    else
        m_ScrollRect->SetHorizontalNormalizedPosition(v);
}

void GameplayBar::SetupSoundButtons(bool canActivate)
{
    const bool on = MasterVolume() > 0.1f;
    Show(m_SoundOn, on && canActivate);
    Show(m_SoundOff, !on && canActivate);
    Show(m_Sound, canActivate);
}

void GameplayBar::PrepareForMenuOrGame(bool menu)
{
    // The menu and the airport launcher share one layout, with title and settings; a map shows the
    // home and sound buttons instead.
    const bool a = menu || DC_Launcher::Airport();
    Show(m_Home, !a);
    Show(m_Title, a);
    Show(m_Settings, a);
    SetupSoundButtons(!a);
    if (!m_Bar) return;
    // Looked up once and kept, as this method may run again for the same bar.
    if (!m_Ender) m_Ender = QBTools::Finder::FindSceneObject(m_Bar->GetSceneObject(), "Ender");
    if (!IsValid(m_Ender, "Ender")) return;
    if (a)
    {
        m_Ender->SetActive(false);
        return;
    }
    const bool map = BaseSceneManager::Map() != EMap::MapMenu && !LevelDesignTBL::IsTutorial(EMap::Count);
    m_Ender->SetActive(map);
    if (!map) return;
    // Keeps the two handlers from being added again on a later call, which would run them more
    // than once per click.
    if (!m_EnderBound)
    {
        m_EnderBound = true;
        m_Info = FindButton(m_Ender, "Info", Action::Bind(this, &GameplayBar::OnInfoUIButton), true, "Info");
        m_AirportVoucher =
            FindButton(m_Ender, "AirportVoucher", Action::Bind(this, &GameplayBar::OnAirportVoucherUIButton), false,
                       "AirportVoucher");
    }
    Show(m_Info, true);
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    // Shown only if the map allows it, there is an address to open and the voucher has been
    // unlocked.
    Show(m_AirportVoucher, LevelDesignTBL::CanDisplayAirportVoucher(EMap::Count) && settings &&
                               !settings->AirportVoucherUrl.empty() && ProgressionSave::IsAirportVoucherUnlocked());
}

void GameplayBar::ActivateAirportVoucher(const Action& refresh)
{
    if (!m_AirportVoucher) return;
    Show(m_AirportVoucher, true);
    // Runs after the button is shown and before the snap, so the layout can make room for it
    // before its position is read.
    if (refresh) refresh();
    SnapScrollerTo(m_AirportVoucher->GetSceneObject()->NodePtr(), 3);
}

void GameplayBar::SnapScrollerTo(const Engine::Ptr<Engine::Node>& target, int priority)
{
    if (!m_ScrollRect || !target || !m_AutoScroll) return;
    const Engine::Ptr<Engine::RectNode>& content = m_ScrollRect->Content();
    if (!content) return;
    // A running snap gives way to an equal or higher priority: while 3 runs, a request of 2 is
    // dropped and another 3 replaces it.
    if (m_AutoScroll->IsRunning() && priority < m_AutoScrollPriority) return;
    if (m_AutoScrollAnim && m_AutoScrollAnim->IsRunning()) m_AutoScrollAnim->StopTimer(true);
    if (m_AutoScroll->IsRunning()) m_AutoScroll->StopTimer(true);

    m_AutoScrollPriority = priority;
    // Finds the goal by trying it out: the content is moved so that the target lines up with the
    // view, the resulting scroll position is read, and the start position is put back. All of this
    // happens within one call, before the timer begins to move the bar.
    m_StartScroll = m_ScrollRect->NormalizedPosition();
    const Engine::Node& view = m_ScrollRect->GetSceneObject()->GetNode();
    const Engine::Vector3 contentLocal = view.InverseTransformPoint(content->Position());
    const Engine::Vector3 targetLocal = view.InverseTransformPoint(target->Position());
    content->SetAnchoredPosition(Engine::Vector2(contentLocal.x - targetLocal.x, contentLocal.y - targetLocal.y));
    const Engine::Vector2 wanted = m_ScrollRect->NormalizedPosition();
    // A target near an end could ask for a position beyond it; 1.3 becomes 1, so the bar does not
    // scroll past its content.
    m_WantedScroll = Engine::Vector2(Engine::Mathf::Clamp01(wanted.x), Engine::Mathf::Clamp01(wanted.y));
    m_ScrollRect->SetNormalizedPosition(m_StartScroll);
    m_AutoScroll->StartTimer(c_SnapSeconds, QBTools::ETimerStyle::SmoothStep, true, QBTools::EDeltaTime::Scaled);
}

void GameplayBar::SetAutoScrollValue(float t)
{
    if (!m_ScrollRect) return;
    t = Engine::Mathf::Clamp01(t);
    // Goes from start to goal: 0.2 to 0.8 at t = 0.5 gives 0.5. The timer's style already smooths
    // t.
    m_ScrollRect->SetNormalizedPosition(m_StartScroll + (m_WantedScroll - m_StartScroll) * t);
    AdaptativePerfComp::NeedPerfs();
}

void GameplayBar::ComputeSafeZone()
{
    if (!m_Bar) return;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // The aspect is held between 1 and 2, and a height of 0 counts as square instead of dividing
    // by zero.
    const float a = Engine::Mathf::Clamp(height > 0 ? width / height : 1.0f, 1.0f, 2.0f);
    // The size beyond the anchors: a bar stretched along a screen edge counts only its thickness.
    const Engine::Vector2 size = m_Bar->SizeDelta();
    Engine::Rect& zone = s_Constraints();
    zone.x = 0;
    if (height < width)
    {
        zone.y = size.y / c_ReferenceSize;
        // On a wide screen the bar's width takes a smaller share: a fifth of the reference size at
        // aspect 2 leaves 1 - 0.2 / 2 = 0.9.
        zone.width = 1.0f - size.x / c_ReferenceSize / a;
    }
    else
    {
        zone.y = size.y / c_ReferenceSize / a;
        zone.width = 1.0f - size.x / c_ReferenceSize;
    }
    // What the bar does not take: y = 0.1 leaves 0.9.
    zone.height = 1.0f - zone.y;
}

void GameplayBar::UpdateAutoScroller()
{
    // A running snap has precedence; the flag stays armed and is looked at again next frame.
    if (m_AutoScroll && m_AutoScroll->IsRunning()) return;
    if (!s_StartAutoScrollAnim()) return;
    s_StartAutoScrollAnim() = false;
    const EMap map = BaseSceneManager::Map();
    if (s_StartedAutoScrollAnim().contains(map)) return;
    StartAutoScrollAnim();
    // Until the tutorial has ended the map is not recorded, so the scroll plays again for the next
    // bar.
    if (ProgressionSave::TutorialEnded()) s_StartedAutoScrollAnim().insert(map);
}

void GameplayBar::StartAutoScrollAnim()
{
    if (!m_AutoScrollAnim || !m_ScrollRect || !m_ScrollRect->Content()) return;
    if (m_AutoScrollAnim->IsRunning()) return;
    const Engine::Rect rect = m_ScrollRect->Content()->Rect();
    const Engine::Vector2 size(rect.width, rect.height);
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    const float reference = settings ? settings->AutoScrollAnimReferenceTime : 0.0f;
    // The time grows with the longer side of the content, which keeps the speed even: 2500 units x
    // 0.0004 gives exactly one reference time. Without the settings sheet the time is 0.
    m_AutoScrollAnim->StartTimer(Engine::Mathf::Max(size.x, size.y) * 0.0004f * reference, QBTools::ETimerStyle::Linear,
                                 true, QBTools::EDeltaTime::Scaled);
}

void GameplayBar::SetAutoScrollAnimValue(float t)
{
    if (!m_ScrollRect) return;
    // Goes forward in the first part of the animation and back in the last, so the bar shows its
    // whole content and ends where it began.
    float v = t < 0.6f ? QBTools::Matht::ComputeSubT(t, 0.1f, 0.4f) : 1.0f - QBTools::Matht::ComputeSubT(t, 0.7f, 0.3f);
    v = Engine::Mathf::Clamp01(v);
    // Eases both ends: 0.25 becomes about 0.16 while 0.5 stays 0.5. The curve needs v between 0
    // and 1, hence the clamp before it.
    v = v * v * (3.0f - 2.0f * v);
    m_ScrollRect->SetNormalizedPosition(Engine::Vector2(v, 1.0f - v));
    AdaptativePerfComp::NeedPerfs();
}

void GameplayBar::OnScrollValueChanged(const Engine::Vector2& position)
{
    (void)position;
    // The count of exactly one also makes the access to the first touch below valid.
    if (m_AutoScrollAnim && m_AutoScrollAnim->IsRunning() && QBTools::Uninput::TouchCount() == 1)
    {
        const QBTools::Uninput::EPhase phase = QBTools::Uninput::Touches()[0].Phase;
        // In either of these two phases the touch ends the opening scroll, so the bar stops moving
        // by itself.
        if (phase == QBTools::Uninput::EPhase::Invalid || phase == QBTools::Uninput::EPhase::InvalidLeave)
            m_AutoScrollAnim->StopTimer(false);
    }
    AdaptativePerfComp::NeedPerfs();
}

} // namespace VUDaza
