#pragma once
// InteractiveMapSelector: a map icon of the map menu, hit by the tap pipeline like any interactive. A first tap opens
// the icon's progression panel (characters and gestures found, best time, completion gauge) and flies the camera to
// it; a second tap chooses the map (OnMapSelected), which the map menu turns into loading it. An icon is a selector
// with a KeepInScreen on its object; a selector without one chooses its map at the first tap. Icons keep their size
// on screen whatever the zoom.
//
// Authored children of an icon, by exact name: "Locked", "Play", "Filler" (with a Filler), "Progression" holding
// "CharactersObjectives" and "EcoCitizenObjectives" (each holding a label "Text") and a label "Time". A missing part
// is an "InteractiveMapSelector.<path> is invalid" line and is left out.

#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "game/app/Const.h"
#include "game/gameplay/InteractiveSprite.h"
#include "game/gameplay/KeepInScreen.h"

#include <vector>

namespace Engine
{
class TextLabel;
}

namespace VUDaza
{

class Filler;
class UI_HeartBeat;

class InteractiveMapSelector : public InteractiveSprite
{
public:
    using List = std::vector<Engine::Ptr<InteractiveMapSelector>>;
    using MoveEvent =
        Engine::Event<const Engine::Ptr<InteractiveMapSelector>&, const Engine::Ptr<InteractiveMapSelector>&>;

    static constexpr const char* c_LockedFormat = "<color={0}>{1} / {2}</color>";

    InteractiveMapSelector();

    // A map was chosen (a second tap on its icon, or a tap on a selector without panel).
    static Engine::Event<Const::EMap>& OnMapSelected()
    {
        static Engine::Event<Const::EMap> event;
        return event;
    }
    // The camera starts towards a newly selected icon: the former selected icon (or none) and the new one.
    static MoveEvent& OnMoveToMapSelector();

    // Every selector initialised and not yet deleted, in initialisation order.
    static const List& MapSelectors();
    // The selectors by level-design row index (a map without row last); built on the first request after a change.
    static const List& GetSortedMaps();
    // The icon whose panel is open; none once that icon is deleted or destroyed.
    static Engine::Ptr<InteractiveMapSelector> SelectedMap();

    Const::EMap Map() const { return m_Map; }
    // The map's total completion, 0 to 1.
    float FillAmount() const { return m_FillAmount; }
    bool IsIcon() const { return static_cast<bool>(m_KeepInScreen); }
    // The scale factor the heartbeat reports (1 at rest).
    float HeartBeatScaleFactor() const { return m_HeartBeatScaleFactor; }
    const Engine::Ptr<Engine::SceneObject>& Progression() const { return m_Progression; }

    void OnHit(bool restore) override;
    // The icon plays its own feedback sounds.
    bool PlaysOwnHitSound() const override { return true; }
    // Keeps the icon's size on screen; a heartbeat that stopped lets its scale factor settle back to 1.
    void OnFrame() override;

    // The panel's texts and the gauge from the progression save: the unlock counters of a locked map (red below
    // the threshold, green from it), the truncated percentages of an open one.
    void SetupProgression();

    static void ResetForTests();

    Const::EMap m_Map = Const::EMap::Count;
    Engine::Vector3 m_StartScale = Engine::Vector3(1, 1, 1);
    float m_HeartBeatScaleFactor = 1.0f;

protected:
    void OnInitialize() override;
    void OnDelete() override;

private:
    static List& s_MapSelectors();
    static List& s_SortedMapSelectors();
    static Engine::Ptr<InteractiveMapSelector>& s_SelectedMap();

    void FindProgression();
    void SetFiller(float ratio);
    void UpdateScaleToZoom();

    Engine::Ptr<KeepInScreen> m_KeepInScreen;
    Engine::Ptr<UI_HeartBeat> m_HeartBeat;
    Engine::Ptr<Filler> m_Filler;
    Engine::Ptr<Engine::SceneObject> m_Progression;
    Engine::Ptr<Engine::TextLabel> m_CharactersObjectivesText;
    Engine::Ptr<Engine::TextLabel> m_EcoCitizenObjectivesText;
    Engine::Ptr<Engine::TextLabel> m_TimeText;
    float m_FillAmount = 0.0f;
};

} // namespace VUDaza
