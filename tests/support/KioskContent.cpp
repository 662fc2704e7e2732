/*
 * Builds the JSON scene texts for kiosk runs, either by patching a given core scene or from
 * literals. Two helpers turn a few parameters into the nested objects of a map character and of a
 * UI rectangle; the public functions assemble root arrays and dump them with one-space
 * indentation. They share no state, so they can be called in any order. Type and field names are
 * plain strings, so a misspelt one still compiles and yields valid JSON.
 */
#include "tests/support/KioskContent.h"

#include <nlohmann/json.hpp>

namespace QuorvaneTest
{

using nlohmann::json;

namespace
{

// A character of the fixture map: a box the tap's ray meets, a tap target without animation, the objective.
json Character(const std::string& name, float x, float y)
{
    // A brace list becomes an object only when each element is a pair starting with a string, so
    // {x, y, 0} stays an array and the three components form one too.
    return {{"name", name},
            {"node", {{"position", {x, y, 0}}}},
            {"components",
             {{{"type", "Engine.BoxCollider"}, {"fields", {{"m_Size", {1.5, 1.5, 0.5}}}}},
              {{"type", "VUDaza.HitableObject"}, {"fields", {{"m_OnHitAnimation", "None"}}}},
              {{"type", "VUDaza.InteractiveObjective"}, {"fields", {{"m_SoundToPlay", "GabianMan"}}}}}}};
}

// The layout values are taken as json, so a call can pass {0, 160} and get a two-number array.
json UiRect(const std::string& name, json anchorMin, json anchorMax, json size, json position, json components,
            json children = json::array())
{
    return {{"name", name},
            {"layer", 5},
            {"node",
             {{"type", "Engine.RectNode"},
              {"fields",
               {{"m_AnchorMin", std::move(anchorMin)},
                {"m_AnchorMax", std::move(anchorMax)},
                {"m_SizeDelta", std::move(size)},
                {"m_AnchoredPosition", std::move(position)}}}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

} // namespace

std::string KioskCoreSystems(const std::string& coreSystems)
{
    // With exceptions off, bad text gives a discarded value, which is not an array, so the next
    // check catches it.
    json scene = json::parse(coreSystems, nullptr, false);
    if (!scene.is_array() || scene.empty() || !scene[0].contains("components")) return {};
    // Only the first root object is searched. A scene without the launcher comes back with its
    // data unchanged, though re-indented and with sorted keys.
    for (json& component : scene[0]["components"])
        if (component.value("type", "") == "VUDaza.DC_Launcher")
        {
            component["fields"]["m_Airport"] = true;
            component["fields"]["m_LevelToLoad"] = "Airport";
        }
    return scene.dump(1);
}

std::string FixtureAirport()
{
    // The rectangle spans the bottom edge from {0, 0} to {1, 0}. Half of its height of 160 lies
    // below that edge, which leaves 80 pixels on screen.
    const json bar = UiRect("Bar", {0, 0}, {1, 0}, {0, 160}, {0, 0},
                            json::array({{{"type", "Engine.Image"}, {"fields", {{"m_Sprite", "Art/UI/Panels/Bar"}}}}}));
    const json canvas = {{"name", "BarCanvas"},
                         {"layer", 5},
                         {"node", {{"type", "Engine.RectNode"}}},
                         {"components", json::array({{{"type", "Engine.Canvas"},
                                                      {"fields", {{"m_RenderMode", "ScreenSpaceOverlay"}}}}})},
                         {"children", json::array({bar})}};
    // The camera's half height is 5, so from its start it sees y from -5 to 5. A box 1.5 high
    // around y -4.6 reaches from -5.35 to -3.85, at the edge where the bar lies; x 30 is out of
    // sight but within the bound at 40.
    json scene = json::array(
        {{{"name", "GameManager"},
          {"components",
           json::array({{{"type", "VUDaza.GameManager"}, {"fields", {{"m_GameCanvas", "UI/Game/GameCanvas"}}}}})}},
         {{"name", "Main Camera"},
          {"node", {{"position", {0, 0, -10}}}},
          {"components",
           json::array({{{"type", "Engine.Camera"}, {"fields", {{"m_Orthographic", true}, {"m_OrthographicSize", 5}}}},
                        {{"type", "VUDaza.CameraController"}}})}},
         {{"name", "CameraBounds"},
          {"children", json::array({{{"name", "BottomLeft"},
                                     {"node", {{"position", {-40, -20, 0}}}},
                                     {"components", json::array({{{"type", "VUDaza.CameraBound"}}})}},
                                    {{"name", "TopRight"},
                                     {"node", {{"position", {40, 20, 0}}}},
                                     {"components", json::array({{{"type", "VUDaza.CameraBound"}}})}}})}},
         {{"name", "Map"},
          {"node", {{"position", {0, 0, 1}}}},
          {"components",
           json::array({{{"type", "Engine.SpriteRenderer"}, {"fields", {{"m_Sprite", "Art/Maps/Airport"}}}}})}},
         canvas,
         Character("Objective_InView", 1, 1),
         Character("Objective_UnderTheBar", -2, -4.6f),
         Character("Objective_FarRight", 30, 3)});
    return scene.dump(1);
}

std::string FixtureMapEndPopUp()
{
    const json text = UiRect("PopUpText", {0.5, 0.5}, {0.5, 0.5}, {600, 100}, {0, 100},
                             json::array({{{"type", "Engine.RichTextLabel"}}}));
    // The buttons are 200 wide and placed 300 apart, which leaves a gap of 100 between them.
    const json validate = UiRect("Validate", {0.5, 0.5}, {0.5, 0.5}, {200, 80}, {-150, -100},
                                 json::array({{{"type", "Engine.Image"}}, {{"type", "Engine.Button"}}}));
    const json close = UiRect("Close", {0.5, 0.5}, {0.5, 0.5}, {200, 80}, {150, -100},
                              json::array({{{"type", "Engine.Image"}}, {{"type", "Engine.Button"}}}));
    const json root =
        UiRect("MapEndPopUp", {0, 0}, {1, 1}, {0, 0}, {0, 0}, json::array(), json::array({text, validate, close}));
    return json::array({root}).dump(1);
}

} // namespace QuorvaneTest
