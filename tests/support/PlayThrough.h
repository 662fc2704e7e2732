#pragma once
// The moves of a whole game on a GameDriver: a map chosen on the map menu by two taps on its icon, a comic strip paged
// to its end, a map played to its end popup (every objective found by taps, strips and unlock popups answered on the
// way). Each returns false with the driver's Error() saying where it stopped.

#include "game/app/Const.h"
#include "tests/support/GameDriver.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorvaneTest
{

// What a map's play met on its way.
struct MapPlay
{
    // An unlock popup: after how many finds of the visit it opened, the two find counters then, and its text.
    struct Unlock
    {
        int finds = 0;
        int characters = 0;
        int gestures = 0;
        std::string text;
    };
    int finds = 0;
    std::vector<Unlock> unlocks;
    // The strips shown during play (game state names: GreenBin, ...).
    std::vector<std::string> strips;
    // The texts of the application's popups closed during play (the voucher, messages).
    std::vector<std::string> popUps;
    // The end popup's text.
    std::string endText;
};

// The map menu is shown with its icons, and settled (its fade over, its camera still).
bool WaitForMapMenu(GameDriver& driver);
// The tap target of the map-menu icon of `map`: the first target whose object, or an object above it, is named after
// the map (its EMap member name); null when none is.
Engine::Ptr<VUDaza::HitableObject> MapIcon(VUDaza::Const::EMap map);
// Two taps on the map's icon (the first selects it, the second chooses it), then waits until the map's scene is
// loaded and the game state is Play or a strip over it.
bool ChooseMap(GameDriver& driver, VUDaza::Const::EMap map);
// The strip on top (Tutorial, GreenBin, YellowBin or GrayBin): "Next" until "Ok" shows, then "Ok"; waits until the
// strip has gone.
bool PageStrip(GameDriver& driver);
// Finds every objective of the map in play, answering strips, unlock popups and the application's popups (their
// "Close", else "Cancel"), until the end popup shows; its text is read into `play.endText`. With no objective left
// to tap, it taps the targets that carry none, once each, since they may reveal one.
bool PlayToEnd(GameDriver& driver, MapPlay& play);

// The run of a first game: boot, the map menu, Basilique (two taps on its icon, the tutorial strip paged to Ok, every
// objective, its end popup validated), the map menu again, Calanques to its end popup. `moment` is called at
// "MapMenu" (the first map menu, settled) and at "Play" (Basilique in play after its strip, settled, nothing found).
struct FirstGame
{
    MapPlay basilique;
    MapPlay calanques;
};
bool PlayFirstGame(GameDriver& driver, FirstGame& game,
                   const std::function<void(std::string_view moment)>& moment = nullptr);

} // namespace QuorvaneTest
