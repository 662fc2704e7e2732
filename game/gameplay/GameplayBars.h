#pragma once
// GameplayBars: the heads-up display of a map: two bars (landscape and portrait, one shown, picked by the screen's
// shape), each with its clue panel (GameplayBar). It fills the shown bar with one entry per thing to find, cloned
// from authored templates: character entries with group markers and keys, one entry per gesture kind with a
// counter. Every objective hit becomes check marks, counters, bumps, the completion of a group (a camera flight to
// its reward, then the reward's hit) and the saved found flag (the one place that saves a find). On tutorial maps a
// random clue opens after a while without one. On the map menu the bar lists the map icons instead, and a press on
// a map entry hits its icon.
//
// Authored parts under the component's object, by exact name: "Landscape" and "Portrait" (the bars, each holding
// "Basic" for characters, "EcoCitizen" for gesture kinds and "Maps" for map entries), "ClueLandscape" and
// "CluePortrait", and "Templates" with "ObjectiveTemplate", "EcoCitizenGestureTemplate", "MapSelectorTemplatePortrait",
// "MapSelectorTemplateLandscape" (their parts "Sprite", "Play", "Locked", "Filler" and "MapName") and the four group
// markers. A missing part is an "<label> is invalid" line and its
// entries are left out.

#include "engine/base/Delegate.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBBehaviour.h"
#include "game/app/Const.h"
#include "game/gameplay/GameplayBar.h"

#include <array>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace VUDaza
{

class InteractiveBaseObjective;
class InteractiveMapSelector;
class InteractiveObjective;

class GameplayBars : public QBTools::QBBehaviour
{
public:
    QB_NESTED_ENUM(EBar, int, Landscape = 0, Portrait = 1, Count = 2)

    // Called with a button's object name.
    using ButtonSoundDlg = Engine::Delegate<void(std::string_view btnName)>;

    // The click hook, called with the name of every pressed entry of the bars; none until the sound catalogue
    // installs its click (SoundPlayer::InitSoundManager).
    static ButtonSoundDlg& PlayButtonSound()
    {
        static ButtonSoundDlg hook;
        return hook;
    }

    // The instance of the current scene; tests false once destroyed.
    static Engine::Ptr<GameplayBars>& s_Instance();
    // Enables or disables the instance (its frame hook and container); nothing without a live one.
    static void Enable(bool enabled);

    void OnCreate() override;
    // Finds the bars and templates, builds the bar of the screen's shape, then listens.
    void OnFirstFrame() override;
    // Counter times, the pending layout refresh, the tutorial's random clue.
    void OnFrame() override;
    void OnTeardown() override;

    // Bound in the entry templates to every entry button.
    void OnUIButton(const Engine::Ptr<Engine::Button>& button);

    // Picks the bar of the screen's shape (a square screen takes Portrait) and writes the safe zone.
    void OnScreenResolutionChanged();
    // Makes `bar` current and builds its entries; false when it already was and `force` is false.
    bool SelectBar(EBar bar, bool force);
    void OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound, bool restore);
    // After a sheet pull: the entries rebuilt, the layout refreshed at the next frame.
    void OnUpdatedTBL();
    void OnUnlockAirportVoucher();
    void OnCloseClue();
    // The camera starts towards the icon `selected`: its entry scrolls into view, the former's play mark hides and
    // the new one's shows when its map is open.
    void OnMoveToMapSelector(const Engine::Ptr<InteractiveMapSelector>& former,
                             const Engine::Ptr<InteractiveMapSelector>& selected);
    // The map names in the new language.
    void OnLoadLanguage();
    // A group is found: handled, without list, or every character of it found.
    bool IsGroupFound(int group) const;
    void ShowRandomClue();
    // A random unfound character active in the scene, else a random unfound gesture active in the scene.
    Engine::Ptr<InteractiveBaseObjective> SelectRandomObjective() const;
    void ForceContentSizeRefresh();

    // ---- what the tests read ----
    EBar CurrentBarIndex() const { return m_CurrentBar; }
    Engine::Ptr<GameplayBar> CurrentBar() const;
    const Engine::Ptr<GameplayBar>& GetBar(EBar bar) const { return m_Bars[static_cast<size_t>(bar)]; }
    const std::vector<Engine::Ptr<Engine::SceneObject>>& Instances() const { return m_Instances; }
    float GestureCounterTime(Const::EEcoCitizenGesture kind) const;
    Engine::Ptr<Engine::SceneObject> EntryOf(const Engine::Ptr<InteractiveBaseObjective>& objective) const;
    Engine::Ptr<Engine::SceneObject> EntryOf(Const::EEcoCitizenGesture kind) const;
    Engine::Ptr<Engine::SceneObject> GroupKey(int group) const;
    const std::set<int>& FoundGroups() const { return m_FoundGroups; }
    Engine::Ptr<Engine::SceneObject> EntryOf(const Engine::Ptr<InteractiveMapSelector>& selector) const;

    static void ResetForTests();

private:
    using ObjPtr = Engine::Ptr<Engine::SceneObject>;

    void FindBars();
    void FindTemplates();
    void DestroyInstances();
    void CreateInstances();
    void CreateInteractiveObjectiveInstances(const ObjPtr& parent);
    ObjPtr CreateInstance(const ObjPtr& tmpl, const ObjPtr& parent);
    ObjPtr CreateInteractiveObjectiveInstance(const Engine::Ptr<InteractiveObjective>& objective, const ObjPtr& parent);
    void InstantiateGroupTemplate(bool start, int group, const ObjPtr& parent);
    void CreateEcoCitizenGestureInstance(const ObjPtr& parent, Const::EEcoCitizenGesture kind);
    void CreateInteractiveMapInstances(const ObjPtr& parent);
    void CreateMapInstance(const ObjPtr& tmpl, const ObjPtr& parent,
                           const Engine::Ptr<InteractiveMapSelector>& selector);
    void ActivateMapSelectorFiller(const Engine::Ptr<InteractiveMapSelector>& selector, bool active);
    ObjPtr FindUnderline(const ObjPtr& entry, const Engine::Ptr<Engine::Button>& button);
    static void AdjustSpriteAnchorsSize(const ObjPtr& entry, float coef);
    static void AdjustSpriteSizeDelta(const ObjPtr& entry, float coef, const std::string& name);
    void OnEndGroup(int group, bool restore);
    void AnimateObject(const ObjPtr& entry, bool justFound);
    void ActivateCheckMark(Const::EEcoCitizenGesture kind, bool animate, bool justFound);
    void SetGestureCounter(Const::EEcoCitizenGesture kind, bool canActivate, bool justFound);
    void UpdateCounterTime();
    void UpdateRandomClue();
    void ActivateUnderline(const ObjPtr& underline);
    void Unsubscribe();

    std::array<Engine::Ptr<GameplayBar>, 2> m_Bars;
    EBar m_CurrentBar = EBar::Count;
    int m_ForceRefresh = 0;
    ObjPtr m_Templates;
    ObjPtr m_ObjectiveTemplate;
    ObjPtr m_EcoCitizenGestureTemplate;
    ObjPtr m_MapSelectorTemplatePortrait;
    ObjPtr m_MapSelectorTemplateLandcape;
    ObjPtr m_GroupStartLandscapeTemplate;
    ObjPtr m_GroupEndLandscapeTemplate;
    ObjPtr m_GroupStartPortraitTemplate;
    ObjPtr m_GroupEndPortraitTemplate;
    ObjPtr m_ActiveUnderline;
    std::vector<ObjPtr> m_Instances;

    std::map<const Engine::Button*, Engine::Ptr<InteractiveObjective>> m_ButtonToObjective;
    std::map<const Engine::Button*, Const::EEcoCitizenGesture> m_ButtonToGesture;
    std::map<const Engine::Button*, ObjPtr> m_ButtonToUnderline;
    std::map<const InteractiveBaseObjective*, ObjPtr> m_ObjectiveToUnderline;
    std::map<Const::EEcoCitizenGesture, ObjPtr> m_GestureToUnderline;
    std::map<const InteractiveBaseObjective*, ObjPtr> m_ObjectiveToCheckMarks;
    std::map<const InteractiveBaseObjective*, ObjPtr> m_ObjectiveToInstance;
    std::map<int, ObjPtr> m_GroupIdxToKey;
    std::map<Const::EEcoCitizenGesture, ObjPtr> m_GestureToCheckMarks;
    std::map<Const::EEcoCitizenGesture, ObjPtr> m_GestureToInstance;
    std::map<Const::EEcoCitizenGesture, ObjPtr> m_GestureToCounter;
    std::map<Const::EEcoCitizenGesture, Engine::Ptr<Engine::TextLabel>> m_GestureToCounterText;
    std::map<const Engine::Button*, Engine::Ptr<InteractiveMapSelector>> m_ButtonToMapSelector;
    std::map<const InteractiveMapSelector*, Engine::Ptr<Engine::Button>> m_MapSelectorToButton;
    std::map<const InteractiveMapSelector*, ObjPtr> m_MapSelectorToInstance;
    std::map<const InteractiveMapSelector*, ObjPtr> m_MapSelectorToPlay;
    std::map<const InteractiveMapSelector*, Engine::Ptr<Engine::Image>> m_MapSelectorToFiller;
    std::map<Const::EMap, Engine::Ptr<Engine::TextLabel>> m_MapToText;

    std::vector<float> m_GestureCounterTime;
    std::set<int> m_FoundGroups;
    float m_TutorialRandomClueTime = 0.0f;
    bool m_Subscribed = false;
};

} // namespace VUDaza
