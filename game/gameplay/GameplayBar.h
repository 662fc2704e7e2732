#pragma once
// GameplayBar: one heads-up bar (the landscape one or the portrait one) with its clue panel. The bar is a scroll view
// of entries with a few fixed buttons (home, title, settings, sound, information, airport voucher); the panel shows,
// for one objective or one eco-citizen gesture kind, a header and localized clue pages with previous and next
// buttons, the last page offering the magnifying glass that flies the camera to the target. A page never reached
// before sits behind an unlock button; the highest page reached is saved per map and subject. The bar also scrolls
// an entry smoothly into view (SnapScrollerTo) and plays a one-time scroll animation over the whole list.
//
// Authored parts, by exact name: in the bar root "Home", "Title", "Settings", "SoundOn", "SoundOff", "Sound",
// "Ender" (holding "Info" and "AirportVoucher") and the scroll view on the root itself; in the clue panel
// "ClueText", "Background" (with a TextSizer), "Prev", the six next buttons named after ENextButton,
// "CheatMagnifyingGlass", "Header" (with a TextSizer, holding "HeaderText") and "Close". A missing part is an
// "<label> is invalid" line and is left out.

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBObject.h"
#include "game/app/Const.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class Button;
class RectNode;
class ScrollView;
class TextLabel;
} // namespace Engine

namespace QBTools
{
class QBTimer;
namespace UI
{
class TextSizer;
} // namespace UI
} // namespace QBTools

namespace VUDaza
{

class InteractiveBaseObjective;
class InteractiveEcoCitizenGesture;
class InteractiveObjective;

class GameplayBar : public QBTools::QBObject
{
public:
    QB_NESTED_ENUM(ENextButton, int, Next = 0, UnlockClue = 1, UnlockSolution = 2, UnlockClue_WatchAd = 3,
                   UnlockSolution_WatchAd = 4, MagnifyingGlass = 5, Count = 6)

    using Action = Engine::Delegate<void()>;

    static constexpr const char* c_CounterFormat = "{0} / {1}";
    // The snap scroll's duration in seconds.
    static constexpr float c_SnapSeconds = 0.17f;
    // The bars' reference height in pixels.
    static constexpr float c_ReferenceSize = 1920.0f;

    // The part of the screen the bar leaves free, in viewport fractions (x min, y min, width, height).
    static Engine::Rect& s_Constraints();
    // The scroll animation starts at the next bar initialisation.
    static bool& s_StartAutoScrollAnim();
    // Maps whose scroll animation was shown in this process.
    static std::set<Const::EMap>& s_StartedAutoScrollAnim();

    // The bar's buttons; the play state and the map-menu screen listen.
    static Engine::Event<>& OnHomeButton();
    static Engine::Event<>& OnSettingsButton();
    static Engine::Event<>& OnCloseClue();
    static Engine::Event<>& OnInfoButton();
    static Engine::Event<>& OnAirportVoucherButton();

    void Initialize() override;
    void Shutdown() override;
    // The scroll animation, unless a fade runs.
    void FrameUpdate() override;

    // Finds the bar's parts under `root` and the panel's under `clue`; `name` labels the missing ones.
    void SetupRootBar(const Engine::Ptr<Engine::SceneObject>& root, const Engine::Ptr<Engine::SceneObject>& clue,
                      const std::string& name);
    // Shows or hides the bar (hiding hides the panel, keeping its subject) and stops its scroll timers.
    void ActivateBar(bool active);

    // ---- the clue panel ----
    // Opens the clue of an objective; the subject's second press closes it (reopens it on a forced refresh, on the
    // same page).
    void SetClue(const Engine::Ptr<InteractiveObjective>& objective, bool forceRefresh);
    // Opens the clue of a gesture kind (page 0 also on a forced refresh).
    void SetClue(Const::EEcoCitizenGesture kind, bool forceRefresh);
    void CloseClue();
    bool IsClueActive() const;
    // Shows page `i`, or closes the panel when there is no such page.
    void SetClueIdx(int i);
    void OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound, bool restore);
    // The next page was never reached (and the subject is not found).
    bool ShouldWatchAd() const;
    bool CanDisplayMagnifyingGlass() const;
    // The aimed gesture of the kind subject, or none.
    Engine::Ptr<InteractiveEcoCitizenGesture> GetNextGesture() const;
    // A header name from an objective's object name: without "Objective_", cut at the first "__".
    static std::string ComputeHeaderName(const std::string& objectName);
    void OnNextUIButton(ENextButton kind);
    void MoveToNextClue();
    void OnMagnifyingGlassUIButton();

    // ---- layout and scrolling ----
    // Width = authored width x r; content and panel scaled by r from their authored scales.
    void SetSizeRatio(float r);
    // A vertical scroll view goes to 1 - v, a horizontal one to v.
    void SetScrollPosition(float v);
    // Home, title, settings, sound and the ender buttons for the map menu (true) or a map.
    void PrepareForMenuOrGame(bool menu);
    void SetupSoundButtons(bool canActivate);
    // Shows the voucher button, runs `refresh`, then scrolls to the button (priority 3).
    void ActivateAirportVoucher(const Action& refresh);
    // Scrolls `target` into view over c_SnapSeconds, unless a snap of a higher priority runs.
    void SnapScrollerTo(const Engine::Ptr<Engine::Node>& target, int priority);
    // Writes s_Constraints from the bar's size delta (its thickness for a bar stretched along an edge) and the
    // screen's aspect.
    void ComputeSafeZone();
    void StartAutoScrollAnim();
    void UpdateAutoScroller();

    // ---- what the heads-up controller and the tests read ----
    const Engine::Ptr<Engine::RectNode>& Bar() const { return m_Bar; }
    const Engine::Ptr<Engine::ScrollView>& ScrollRect() const { return m_ScrollRect; }
    const Engine::Ptr<Engine::SceneObject>& Clue() const { return m_Clue; }
    const std::vector<std::string>& Clues() const { return m_Clues; }
    int ClueIdx() const { return m_ClueIdx; }
    ENextButton ShownNextButton() const { return m_ShownNext; }
    Const::EEcoCitizenGesture Gesture() const { return m_Gesture; }
    const Engine::Ptr<InteractiveObjective>& Objective() const { return m_InteractiveObjective; }
    const std::string& InteractionName() const { return m_InteractionName; }
    const Engine::Ptr<QBTools::QBTimer>& AutoScroll() const { return m_AutoScroll; }
    const Engine::Ptr<QBTools::QBTimer>& AutoScrollAnim() const { return m_AutoScrollAnim; }
    int AutoScrollPriority() const { return m_AutoScrollPriority; }
    const Engine::Vector2& WantedScroll() const { return m_WantedScroll; }

    static void ResetForTests();

private:
    void FindClueElements(const Engine::Ptr<Engine::SceneObject>& clue, const std::string& name);
    Engine::Ptr<Engine::Button> FindButton(const Engine::Ptr<Engine::SceneObject>& root, const std::string& name,
                                           const Action& onClick, bool shown, const std::string& label);
    void SetHeaderText(const std::string& header, bool localized);
    void BuildCluesList(const std::string& format);
    void ActivateNavigationButtons();
    void CheatingIsNotPlaying();
    void OnWatchAdUIButton();
    std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>> GetActiveGestures() const;
    void SetAutoScrollValue(float t);
    void SetAutoScrollAnimValue(float t);
    void OnScrollValueChanged(const Engine::Vector2& position);
    void OnHomeUIButton();
    void OnSettingsUIButton();
    void OnSoundUIButton();
    void OnPrevUIButton();
    void OnInfoUIButton();
    void OnAirportVoucherUIButton();

    Engine::Ptr<Engine::RectNode> m_Bar;
    Engine::Vector2 m_BarSizeDelta;
    Engine::Vector3 m_ContentScale = Engine::Vector3(1, 1, 1);
    Engine::Vector3 m_ClueScale = Engine::Vector3(1, 1, 1);
    Engine::Ptr<Engine::Button> m_Home;
    Engine::Ptr<Engine::SceneObject> m_Title;
    Engine::Ptr<Engine::ScrollView> m_ScrollRect;

    Engine::Ptr<QBTools::QBTimer> m_AutoScroll;
    int m_AutoScrollPriority = 0;
    Engine::Vector2 m_StartScroll;
    Engine::Vector2 m_WantedScroll;
    Engine::Ptr<QBTools::QBTimer> m_AutoScrollAnim;

    Engine::Ptr<Engine::SceneObject> m_Clue;
    Engine::Ptr<Engine::TextLabel> m_ClueText;
    Engine::Ptr<QBTools::UI::TextSizer> m_TextSizer;
    Engine::Ptr<Engine::SceneObject> m_Header;
    Engine::Ptr<Engine::TextLabel> m_HeaderText;
    Engine::Ptr<QBTools::UI::TextSizer> m_HeaderTextSizer;

    Engine::Ptr<Engine::Button> m_Prev;
    std::array<Engine::Ptr<Engine::Button>, 6> m_NextButtons;
    Engine::Ptr<Engine::Button> m_CheatMagnifyingGlass;
    Engine::Ptr<Engine::Button> m_Settings;
    Engine::Ptr<Engine::SceneObject> m_Sound;
    Engine::Ptr<Engine::Button> m_SoundOn;
    Engine::Ptr<Engine::Button> m_SoundOff;
    Engine::Ptr<Engine::SceneObject> m_Ender;
    Engine::Ptr<Engine::Button> m_Info;
    Engine::Ptr<Engine::Button> m_AirportVoucher;
    // The ender buttons' clicks are attached once per bar.
    bool m_EnderBound = false;

    Const::EEcoCitizenGesture m_Gesture = Const::EEcoCitizenGesture::Count;
    Engine::Ptr<InteractiveObjective> m_InteractiveObjective;
    std::string m_InteractionName;
    std::string m_LevelNameForClueIdx;
    std::vector<std::string> m_Clues;
    int m_ClueIdx = 0;
    int m_FoundGestures = 0;
    int m_GesturesCount = 0;
    int m_MagnifyingGestureIdx = 0;
    bool m_NextClueUnlocksMagnifyingGlass = false;
    bool m_Tutorial = false;
    ENextButton m_ShownNext = ENextButton::Count;
};

} // namespace VUDaza
