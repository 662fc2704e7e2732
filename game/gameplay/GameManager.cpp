/*
 * Runs one map visit, from creation to teardown. Creation builds the canvas and the components;
 * the first frame subscribes to objective hits, restores earlier finds and saves the counts. After
 * that each new find passes through one listener, which saves the counts first and then checks
 * gestures, voucher, end of map and map unlocks. The end of the visit is an event of this object,
 * while the progress events are static and shared by all managers.
 */
#include "game/gameplay/GameManager.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Singleton.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Lehmer.h"
#include "game/app/Main.h"
#include "game/app/QBAnalytics.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveHitComp.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/MapMenuSoundifier.h"
#include "game/gameplay/RandomInteractiveFX.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

namespace
{
struct GameStatics
{
    Engine::Event<Const::EEcoCitizenGesture> onGestureComplete;
    Engine::Event<std::vector<Const::EMap>> onUnlockMaps;
    Engine::Event<> onUnlockAirportVoucher;
};

GameStatics& Statics()
{
    // Built at first use, so a listener can register before a manager exists.
    static GameStatics statics;
    return statics;
}
} // namespace

Engine::Event<Const::EEcoCitizenGesture>& GameManager::OnGestureComplete()
{
    return Statics().onGestureComplete;
}
Engine::Event<std::vector<Const::EMap>>& GameManager::OnUnlockMaps()
{
    return Statics().onUnlockMaps;
}
Engine::Event<>& GameManager::OnUnlockAirportVoucher()
{
    return Statics().onUnlockAirportVoucher;
}

void GameManager::ReloadScene()
{
    // Count stands for no map here, so there is nothing to load.
    if (Map() == Const::EMap::Count) return;
    Engine::SceneManager::LoadSceneAsync(SceneName(), Engine::LoadSceneMode::Single);
}

// The list [2, 6] with t = 0.25 gives 2 + 4 x 0.25 = 3, and t = 3 is clamped to give 6.
float GameManager::Range(const std::vector<float>* values, float t)
{
    if (!values)
    {
        QBTools::QBLog::Log("Error", "LevelModule.Range() failed - values == null");
        return 0.0f;
    }
    if (values->empty()) return 0.0f;
    const float min = (*values)[0];
    if (values->size() == 1) return min;
    const float max = (*values)[1];
    if (max <= min) return min;
    // Reached only for a real range: the early returns above take no number from the shared
    // generator, so they leave its sequence unchanged.
    if (t < 0.0f) t = QBTools::Lehmer::Range(0.0f, 1.0f);
    return min + (max - min) * Engine::Mathf::Clamp01(t);
}

void GameManager::OnCreate()
{
    m_LevelCompleted = false;
    BaseSceneManagerT<GameManager>::OnCreate();
    // Read before any find, so a voucher unlocked on an earlier visit is not announced again.
    if (Map() == Const::EMap::Airport) m_AirportVoucherUnlocked = ProgressionSave::IsAirportVoucherUnlocked();
    CreateGameCanvas();
    // The tap detector, the hint, and on the map menu its voice-over.
    ComponentContainer()->AddQBComponent<InteractiveHitComp>();
    ComponentContainer()->AddQBComponent<RandomInteractiveFX>();
    SoundPlayer::InitSoundManager(QBTools::Singleton<QBTools::Sound::SoundManager>::Instance());
    if (Map() == Const::EMap::MapMenu) ComponentContainer()->AddQBComponent<MapMenuSoundifier>();
}

void GameManager::CreateGameCanvas()
{
    if (!QBTools::EngineExtensions::IsValid(m_GameCanvasTemplate, "GameManager.GameCanvas")) return;
    m_GameCanvas = m_GameCanvasTemplate->Instantiate();
}

// Add and Remove both build their handler here, so that they name the same object and method.
// Changing only one of them would leave the listener registered after teardown.
InteractiveBaseObjective::HitEvent::Handler GameManager::HitListener()
{
    return InteractiveBaseObjective::HitEvent::Handler::Bind(this, &GameManager::OnBaseObjectiveHit);
}

void GameManager::OnFirstFrame()
{
    BaseSceneManagerT<GameManager>::OnFirstFrame();
    InteractiveBaseObjective::OnBaseObjectiveHit().Add(HitListener());
    InteractiveBaseObjective::RestoreObjectives();
    // The listener ignores restored hits, so the counts are written once here, after the restore
    // is complete.
    UpdateObjectivesFound();
}

void GameManager::OnBaseObjectiveHit(const Engine::Ptr<InteractiveBaseObjective>& objective, bool justFound,
                                     bool restore)
{
    if (restore || !justFound) return;
    // The counts are saved before the checks below, because the voucher and unlock checks ask for
    // saved progress and must include this find.
    UpdateObjectivesFound();
    if (const auto gesture = objective.As<InteractiveEcoCitizenGesture>()) UpdateCompleteGestures(gesture->Gesture());
    DetectAirportVoucherUnlock();
    const auto& objectives = InteractiveBaseObjective::BaseObjectives();
    DetectGameEnd(InteractiveBaseObjective::CountFound(), static_cast<int>(objectives.size()));
}

// Counts again from the two registries rather than adding one, so running it twice for the same
// find does no harm.
void GameManager::UpdateObjectivesFound()
{
    int characters = 0;
    for (const auto& objective : InteractiveObjective::Objectives())
        if (objective->Found) ++characters;
    int gestures = 0;
    for (const auto& gesture : InteractiveEcoCitizenGesture::EcoCitizenGestures())
        if (gesture->Found) ++gestures;
    const std::string& scene = SceneName();
    ProgressionSave::SetCharacterObjectiveFound(scene, characters);
    ProgressionSave::SetEcoCitizenObjectiveFound(scene, gestures);
    ProgressionSave::SetCharacterObjectiveCount(scene, static_cast<int>(InteractiveObjective::Objectives().size()));
    ProgressionSave::SetEcoCitizenObjectiveCount(
        scene, static_cast<int>(InteractiveEcoCitizenGesture::EcoCitizenGestures().size()));
}

void GameManager::UpdateCompleteGestures(Const::EEcoCitizenGesture kind)
{
    if (InteractiveEcoCitizenGesture::IsGestureComplete(kind)) OnGestureComplete().Invoke(kind);
}

void GameManager::OnFrame()
{
    BaseSceneManagerT<GameManager>::OnFrame();
    if (Main::CanCheatGame()) UpdateGameCheatCodes();
}

void GameManager::UpdateGameCheatCodes()
{
    if (Engine::Input::GetKeyDown(Engine::KeyCode::G) && m_GameCanvas) ToggleCanvas();
    // Not emptied: W may win again.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::W) && !OnGameEnd.IsEmpty())
    {
        m_LevelCompleted = true;
        if (LevelDesignTBL::IsTutorial(Map())) ProgressionSave::SetTutorialEnded(true);
        OnGameEnd.Invoke(Const::EGameEnd::Win);
    }
}

void GameManager::ToggleCanvas()
{
    // The canvas's enabled flag hides the bars and keeps their state; a clone without a canvas is hidden whole.
    if (const Engine::Ptr<Engine::Canvas> canvas = m_GameCanvas->GetComponent<Engine::Canvas>())
        canvas->SetEnabled(!canvas->Enabled());
    else
        m_GameCanvas->SetActive(!m_GameCanvas->ActiveSelf());
}

void GameManager::DetectAirportVoucherUnlock()
{
    // The flag stays set once the voucher is unlocked, which keeps the event from being raised
    // again during this visit.
    if (Map() != Const::EMap::Airport || m_AirportVoucherUnlocked) return;
    m_AirportVoucherUnlocked = ProgressionSave::IsAirportVoucherUnlocked();
    if (m_AirportVoucherUnlocked) OnUnlockAirportVoucher().Invoke();
}

void GameManager::DetectGameEnd(int foundBaseObjectives, int baseObjectiveCount)
{
    // Worked out anew on each call: 7 of 8 gives false and goes on to the unlock check, 8 of 8
    // ends the map. A true value left by the W key is therefore overwritten by the next find.
    m_LevelCompleted = foundBaseObjectives == baseObjectiveCount;
    if (m_LevelCompleted)
    {
        EndGame();
        // The find that completes the map stops here, so it does not raise OnUnlockMaps.
        return;
    }
    if (!ProgressionSave::FirstPlay(Map())) return;
    const std::vector<Const::EMap> unlocked = LevelDesignTBL::GetRecentlyUnlockedMaps();
    if (unlocked.empty()) return;
    // The unlocks are saved before the event is raised, so listeners that read the progression
    // already find these maps unlocked.
    for (const Const::EMap map : unlocked)
        ProgressionSave::UnlockLevel(map);
    OnUnlockMaps().Invoke(unlocked);
}

void GameManager::EndGame()
{
    const Const::EMap map = Map();
    // Must come before the analytics call below, which reports the map state as it is after the
    // ending.
    ProgressionSave::EndMap(map);
    if (LevelDesignTBL::IsTutorial(map))
    {
        ProgressionSave::SetTutorialEnded(true);
        QBAnalytics::TutorialComplete();
    }
    QBAnalytics::Custom(Const::EAnalyticEvent::GameEnded, Engine::EnumName(map),
                        Engine::EnumName(ProgressionSave::GetMapState(map)));
    OnGameEnd.Invoke(Const::EGameEnd::Win);
    // A visit ends once: later finds raise nothing.
    OnGameEnd.Clear();
}

void GameManager::OnTeardown()
{
    // Always, not only while this is Instance: a listener left behind would call a destroyed manager.
    InteractiveBaseObjective::OnBaseObjectiveHit().Remove(HitListener());
    BaseSceneManagerT<GameManager>::OnTeardown();
    OnGameEnd.Clear();
}

void GameManager::ResetForTests()
{
    BaseSceneManagerT<GameManager>::ResetForTests();
    // A fresh set of statics drops the listeners of the three events in one step.
    Statics() = GameStatics{};
}

} // namespace VUDaza
