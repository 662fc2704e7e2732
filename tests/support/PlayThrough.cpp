/*
 * Plays the game through a GameDriver by reading the game state, acting on what is on top and
 * running frames until the state changes. PlayFirstGame chains the other moves, from the map menu
 * to a map's end popup and back. PlayToEnd reads the state afresh in each pass and handles one
 * thing, be it a strip, a popup or a tap. The RunUntil waits carry a frame limit, so a state that
 * never comes ends the move with false.
 */
#include "tests/support/PlayThrough.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveBaseObjective.h"

#include <set>

namespace QuorvaneTest
{

using VUDaza::Const::EMap;

namespace
{
// Frames a whole map load may take (its fade out, the scene, its fade in).
constexpr int c_LoadFrames = 1500;

bool IsStrip(const std::string& state)
{
    return state == "Tutorial" || state == "GreenBin" || state == "YellowBin" || state == "GrayBin";
}

// With no objective left to tap, a target that carries none may reveal one (a door, a box): taps the first such
// target not tapped yet; false when none is left.
bool TapAnOtherTarget(GameDriver& driver, std::set<const VUDaza::HitableObject*>& tapped)
{
    for (const Engine::Ptr<VUDaza::HitableObject>& target : VUDaza::HitableObject::HitableObjects())
    {
        // The tap needs an active collider, so targets without one are passed over. They are not
        // marked as tapped and can still qualify in a later call.
        if (!target || !target->HitableByUser() || tapped.contains(target.Get()) || !target->GetCollider() ||
            !target->GetCollider()->IsActiveAndEnabled())
            continue;
        bool carriesObjective = false;
        const auto interactives = target->FindInteractiveObjects();
        if (interactives.empty()) continue;
        for (const auto& interactive : interactives)
            carriesObjective =
                carriesObjective || static_cast<bool>(interactive.As<VUDaza::InteractiveBaseObjective>());
        if (carriesObjective) continue;
        // Marked before the tap, whose result is not checked, so a target that does not react is
        // still tried just once and the caller's loop moves on. The set uses the pointer as a key
        // and does not dereference it.
        tapped.insert(target.Get());
        driver.TapTarget(*target, target->GetSceneObject()->Name());
        driver.RunFrames(10);
        return true;
    }
    return false;
}
} // namespace

// The map menu's icons are its user targets.
bool AnyMapIcon()
{
    for (const Engine::Ptr<VUDaza::HitableObject>& target : VUDaza::HitableObject::HitableObjects())
        if (target && target->HitableByUser()) return true;
    return false;
}

bool WaitForMapMenu(GameDriver& driver)
{
    return driver.RunUntil(
               [] {
                   // State and map alone are not enough: MapIcon() finds nothing until the icons
                   // are among the user targets.
                   return GameDriver::GameState() == "MainMenu" && VUDaza::BaseSceneManager::Map() == EMap::MapMenu &&
                          AnyMapIcon();
               },
               c_LoadFrames, "the map menu with its icons") &&
           driver.WaitUntilSettled();
}

Engine::Ptr<VUDaza::HitableObject> MapIcon(EMap map)
{
    const std::string name = Engine::EnumName(map);
    for (const Engine::Ptr<VUDaza::HitableObject>& target : VUDaza::HitableObject::HitableObjects())
    {
        if (!target || !target->HitableByUser()) continue;
        // The name is searched as a substring, first on the target's own object and then up
        // through its parents, so a target on a child of the named icon still counts. If several
        // targets match, the first in list order wins.
        for (const Engine::Node* node = &target->GetSceneObject()->GetNode(); node; node = node->Parent())
            if (node->GetSceneObject() && node->GetSceneObject()->Name().find(name) != std::string::npos) return target;
    }
    return nullptr;
}

bool ChooseMap(GameDriver& driver, EMap map)
{
    const std::string name = Engine::EnumName(map);
    for (int tap = 0; tap < 2; ++tap)
    {
        // Looked up anew for each tap, so the second does not rely on a target found before the
        // first one's frames ran.
        const Engine::Ptr<VUDaza::HitableObject> icon = MapIcon(map);
        if (!icon) return driver.Fail("no map-menu icon of " + name);
        if (!driver.TapTarget(*icon, name + " icon")) return false;
        driver.RunFrames(2);
        if (!driver.WaitUntilSettled()) return false;
    }
    return driver.RunUntil(
        [map]
        {
            // The map must match and a GameManager must exist as well, so the state name alone
            // does not pass for a loaded map.
            const std::string state = GameDriver::GameState();
            return VUDaza::BaseSceneManager::Map() == map && VUDaza::GameManager::Instance() &&
                   (state == "Play" || IsStrip(state));
        },
        c_LoadFrames, "the map " + name + " in play");
}

bool PageStrip(GameDriver& driver)
{
    // Kept for the final wait, which ends once the state differs from this one; a different strip
    // opening directly afterwards also counts as the end.
    const std::string strip = GameDriver::GameState();
    if (!IsStrip(strip)) return driver.Fail("no strip on top");
    if (!driver.RunUntil([] { return GameDriver::FindActive("Next") || GameDriver::FindActive("Ok"); }, 240,
                         "the strip's Next or Ok button"))
        return false;
    // A strip of three pages takes Next, Next, Ok. The limit of 100 keeps a strip that never shows
    // Ok from looping for ever.
    for (int page = 0; page < 100 && !GameDriver::FindActive("Ok"); ++page)
    {
        if (!driver.PressButton("Next")) return false;
        driver.RunFrames(2);
    }
    if (!driver.PressButton("Ok")) return false;
    return driver.RunUntil([strip] { return GameDriver::GameState() != strip; }, 240, "the strip " + strip + " to end");
}

bool PlayToEnd(GameDriver& driver, MapPlay& play)
{
    // The heads-up canvas shows and the opening tour may fly: let it all settle before the first tap.
    if (!driver.RunUntil([] { return VUDaza::GameManager::Instance() && GameDriver::GameState() == "Play"; },
                         c_LoadFrames, "a map in play"))
        return false;
    driver.RunFrames(30);
    if (!driver.WaitUntilSettled()) return false;
    std::set<const VUDaza::HitableObject*> tappedOthers;
    for (int guard = 0; guard < 2000; ++guard)
    {
        const std::string state = GameDriver::GameState();
        if (state == "MapEnd")
        {
            play.endText = GameDriver::LabelText("PopUpText");
            return true;
        }
        if (IsStrip(state))
        {
            play.strips.push_back(state);
            if (!PageStrip(driver)) return false;
            continue;
        }
        if (state == "MapUnlock")
        {
            // Read while the popup is still open, before Close is pressed. If it opens after three
            // finds, the entry keeps 3 while play.finds goes on counting.
            play.unlocks.push_back({play.finds, VUDaza::ProgressionSave::UnlockedObjectiveCount(),
                                    VUDaza::ProgressionSave::UnlockedEcoCount(), GameDriver::LabelText("PopUpText")});
            if (!driver.PressButton("Close")) return false;
            if (!driver.RunUntil([] { return GameDriver::GameState() != "MapUnlock"; }, 240,
                                 "the unlock popup to close"))
                return false;
            continue;
        }
        // Tested before the check for Play below, because the application's state is read
        // separately from the game's, which may still be Play under such a popup.
        if (GameDriver::AppState().starts_with("PopUp"))
        {
            // A popup of the application over play (the voucher, a message): closed, or cancelled without a close.
            play.popUps.push_back(GameDriver::LabelText("PopUpText"));
            const char* button = GameDriver::FindActive("Close") ? "Close" : "Cancel";
            if (!driver.PressButton(button) ||
                !driver.RunUntil([] { return !GameDriver::AppState().starts_with("PopUp"); }, 240,
                                 "the popup to close"))
                return false;
            continue;
        }
        if (state != "Play") return driver.Fail("an unexpected game state during play");
        const auto left = GameDriver::TappableLeft();
        // The tap may open a strip or reveal an objective, so the pass ends here and the state is
        // read again.
        if (left.empty() && TapAnOtherTarget(driver, tappedOthers)) continue;
        if (left.empty())
        {
            // A reward may show a moment after its group is complete; the end popup after its fade.
            if (driver.RunUntil([] { return GameDriver::GameState() != "Play" || !GameDriver::TappableLeft().empty(); },
                                600, "a tappable objective or the end popup"))
                continue;
            return driver.Fail("nothing left to tap before the end (unfound: " + GameDriver::Unfound() + ")");
        }
        // The list is fetched in each pass, so its front is current after popups and earlier
        // finds. The count rises only when the find succeeded.
        if (!driver.Find(left.front())) return false;
        ++play.finds;
        // The find's popups and strips open a few frames later.
        driver.RunFrames(10);
    }
    return driver.Fail("no end of the map within 2000 steps");
}

bool PlayFirstGame(GameDriver& driver, FirstGame& game, const std::function<void(std::string_view moment)>& moment)
{
    if (!driver.Boot() || !WaitForMapMenu(driver)) return false;
    if (moment) moment("MapMenu");
    // The tutorial strip is paged here, ahead of PlayToEnd(), so it does not appear in
    // game.basilique.strips.
    if (!ChooseMap(driver, EMap::Basilique) || !driver.WaitForGameState("Tutorial", 600) || !PageStrip(driver))
        return false;
    if (!driver.WaitForGameState("Play") || !driver.WaitUntilSettled()) return false;
    if (moment) moment("Play");
    // PlayToEnd() returns with the end popup still open, and Validate is the button that leads on
    // to the map menu.
    if (!PlayToEnd(driver, game.basilique) || !driver.PressButton("Validate") || !WaitForMapMenu(driver)) return false;
    return ChooseMap(driver, EMap::Calanques) && PlayToEnd(driver, game.calanques);
}

} // namespace QuorvaneTest
