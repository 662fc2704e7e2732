#pragma once
// PlayState: the game machine's state of one visit of a playable map. It shows the play GUI, fades in, flies the
// camera over a few objectives still to find (the opening tour, which a touch ends), times the visit in the
// progression save while it is on top, and turns the events of the scene manager, of the heads-up bar and of the
// tutorial-info button into screens: the map-end and map-unlock popups, the comic strips, the voucher popup, the
// settings and information screens, the way back to the map menu and the reload of the map. Once over (home,
// reload, a map chosen) it ignores further requests, so that a visit ends in exactly one map change.
//
// When the map is reloaded under it (a settings reset, a data pull) it follows the new scene manager.
// Developer keys while the developer gates allow: N flies to the next objective to find, H hits every tap target,
// K shows the map-unlock popup for five maps.

#include "game/app/Const.h"
#include "game/app/GameState.h"
#include "game/gameplay/GameManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace VUDaza
{

class InteractiveBaseObjective;

class PlayState : public GameState
{
public:
    // The maps of the developer key K.
    static const std::vector<Const::EMap>& CheatUnlockMaps();

    PlayState();

    void Enter() override;
    void Exit() override;
    // A move to Unloading marks the state over and is refused for now; any other follows the base rule.
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override;
    void FrontUpdate() override;
    void BackgroundUpdate() override;
    void FrontToBack() override;
    void BackToFront() override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    // ---- handlers (subscribed at entry, removed at exit) ----
    void OnGameEnded(Const::EGameEnd end);
    void OnUnlockMaps(std::vector<Const::EMap> maps);
    void OnGestureComplete(Const::EEcoCitizenGesture kind);
    void OnUnlockAirportVoucher();
    void OnAirportVoucherButton();
    void OnHomeButton();
    void OnSettingsButton();
    void OnInfoButton();
    void OnTutorialInfoButton();
    // Actions handed to the popups.
    void OnSelectMap(Const::EMap map);
    void OnValidatePopup();
    // Fade end callbacks.
    void BackToMenu();
    void ReloadLevel();
    void OnEndFadeOut();

    // The next leg of the opening tour; nothing once a touch ended it.
    void StartSnifferCamMoves();
    // The level's start flight, when the level has a start zoom.
    void StartCamMove();

    // The map-end text id of the current map.
    static std::string MapEndTextId();
    // `text` with "{0}" replaced by `arg0` ("{{" and "}}" for braces); a text with any other placeholder or a stray
    // brace is an "Error" line and comes back as it is.
    static std::string FormatArgument0(const std::string& text, std::string_view arg0);

    // The opening tour may go on.
    bool m_CanMoveCam = false;
    // The tour's remaining targets.
    std::vector<Engine::Ptr<InteractiveBaseObjective>> m_Objectives;

private:
    // Moves the end subscription to the current scene manager when it changed (a reload under this state).
    void FollowSceneManager();
    void UpdateCheatCodes();
    void LoadMap(Const::EMap map);

    // The scene manager whose OnGameEnd this state listens to; none without one.
    Engine::Ptr<GameManager> m_GameManager;
    // Compared only, never dereferenced: tells a new scene manager from the followed one.
    const GameManager* m_SubscribedManager = nullptr;
    // The entry has looked for a scene manager.
    bool m_Following = false;
};

} // namespace VUDaza
