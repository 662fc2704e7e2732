#pragma once
// GameManager: the scene manager of the map menu and of every playable map. Besides naming the scene and driving the
// input manager (BaseSceneManager), it clones the map's heads-up canvas from its template, owns the map's gameplay
// components in its container, hands the sound manager to the sound catalogue, and reports the end of a visit
// through OnGameEnd (the play state listens through Instance()) and the progress of the player through its static
// events (the play state and the heads-up bars listen; every listener removes itself).
//
// Developer keys while the developer gates allow: G shows or hides the heads-up canvas, W wins the map.

#include "engine/base/Event.h"
#include "engine/resources/Template.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/EGameEnd.h"
#include "game/gameplay/InteractiveBaseObjective.h"

#include <vector>

namespace VUDaza
{

class GameManager : public BaseSceneManagerT<GameManager>
{
public:
    // The end of this visit; raised at most once by the objective finds (then emptied).
    Engine::Event<Const::EGameEnd> OnGameEnd;
    // Count from construction; nothing changes it.
    Const::EGameEnd GameEnd = Const::EGameEnd::Count;

    // Every gesture of a kind in the scene is found (raised on the find of the last one).
    static Engine::Event<Const::EEcoCitizenGesture>& OnGestureComplete();
    // Maps just unlocked by a find, in EMap order.
    static Engine::Event<std::vector<Const::EMap>>& OnUnlockMaps();
    // The airport voucher just unlocked.
    static Engine::Event<>& OnUnlockAirportVoucher();

    // The heads-up canvas cloned at creation; none when the template is missing.
    const Engine::Ptr<Engine::SceneObject>& GameCanvas() const { return m_GameCanvas; }
    // Every base objective of the map is found.
    bool LevelCompleted() const { return m_LevelCompleted; }

    // Loads the scene named SceneName again (asynchronously, single mode, replacing the current one), unless Map is
    // Count. The settings screen calls it after a reset, the map menu after the developer mode is switched on.
    static void ReloadScene();

    // A value of the range [minimum, maximum] given as a list: values[0] + (values[1] - values[0]) x clamp01(t), with
    // t drawn from the shared generator (Lehmer) when below 0. No list: an "Error" line and 0; an empty list: 0; one
    // element: that element; values[1] <= values[0]: values[0].
    static float Range(const std::vector<float>* values, float t = -1.0f);
    static float Range(const std::vector<float>& values, float t = -1.0f) { return Range(&values, t); }

    // ---- the detections of an objective find (called by the find listener, in this order) ----

    // The listener of every objective hit: a first find (not a restore) writes the counts, completes a gesture kind
    // when it was its last gesture, and runs the voucher, end and unlock detections.
    void OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound, bool restore);
    // Writes the found characters and gestures of the scene and their registry sizes under SceneName (the character
    // count keeps its first value for a map).
    void UpdateObjectivesFound();
    // Raises OnGestureComplete when every gesture of `kind` in the scene is found.
    void UpdateCompleteGestures(Const::EEcoCitizenGesture kind);

    // On the airport map only, while the voucher is locked: raises OnUnlockAirportVoucher on the find that brings the
    // airport's found characters to the settings row's AirportVoucherUnlockCount. Once per visit at most.
    void DetectAirportVoucherUnlock();
    // With the map's base objectives found and registered: when all are found, the map ends (LevelCompleted, the
    // progression's map state, the tutorial flag and its analytics on a tutorial map, the "GameEnded" analytics),
    // OnGameEnd is raised with Win and then emptied, so later finds raise nothing. Otherwise, while the map is in
    // its first play, the maps that the global counters just reached are unlocked and announced (OnUnlockMaps).
    void DetectGameEnd(int foundBaseObjectives, int baseObjectiveCount);

    // LevelCompleted cleared, Instance set, the base creation, then the airport voucher state, the canvas clone, the
    // gameplay components and the sound catalogue.
    void OnCreate() override;
    // The base start, the objective listener, the restore of the finds of earlier visits, then the counts.
    void OnFirstFrame() override;
    // The base frame, then keys G and W while the developer gates allow.
    void OnFrame() override;
    void OnTeardown() override;

    static void ResetForTests();

    // The heads-up canvas template, as authored (a template resource).
    Engine::Ptr<Engine::Template> m_GameCanvasTemplate;

private:
    void CreateGameCanvas();
    void EndGame();
    void UpdateGameCheatCodes();
    void ToggleCanvas();
    InteractiveBaseObjective::HitEvent::Handler HitListener();

    Engine::Ptr<Engine::SceneObject> m_GameCanvas;
    bool m_LevelCompleted = false;
    bool m_AirportVoucherUnlocked = false;
};

} // namespace VUDaza
