#pragma once
// The table of one map: what stands where on its 2400 x 1600 picture and what the player reads about it. Positions
// are pixels of the picture from its top-left corner (a character's or a gesture's feet, a point otherwise); the
// scene writer turns them into world units (100 pixels per unit, the picture centred on the origin).

#include <string>
#include <vector>

namespace QuorvaneMaps
{

// One text in the two languages of the game.
struct Text2
{
    std::string en;
    std::string fr;
};

struct Character
{
    std::string name;   // "Marius": the object is "Objective_Marius", its header text "Character_Marius"
    std::string sprite; // below Art/Characters ("Man_00"); its prefix gives the voice
    double x = 0, y = 0;
    int group = 0;      // 0: no group
    int priority = 0;   // order within the group in the bar
    bool flip = false;  // faces left
    Text2 place;        // the first clue page: where to look
    std::string reveal; // below Art/Rewards: shown when found, under an initializer ("" for none)
};

struct Gesture
{
    std::string kind; // an EEcoCitizenGesture member; the picture is Art/Gestures/<kind>
    double x = 0, y = 0;
};

// The reward of a group: hit by the game when the group's last character is found, it shows its picture.
struct Reward
{
    int group = 1;
    std::string sprite; // below Art/Rewards
    double x = 0, y = 0;
};

// A stream of ambient objects: a spawner off one side of the picture, its templates crossing it at a constant
// velocity to the destroy zone on the other side.
struct Flow
{
    std::string name;                 // "Gulls"
    std::vector<std::string> sprites; // below Art/Ambient, one template each
    double y = 0;                     // picture pixels
    double speed = 1;                 // world units per second; below 0 the stream goes from right to left
    double rate = 10;                 // seconds between two spawns
    double scale = 0.5;
};

// An ambient emitter: plays its clips while the camera looks near it.
struct Emitter
{
    std::string name;
    std::vector<std::string> clips; // resource paths of clips
    double x = 0, y = 0;
    double volume = 0.5;
    double wait = 8; // seconds of silence between two clips
};

struct MapTable
{
    std::string name; // the EMap member and the scene name
    bool tutorial = false;
    std::vector<Character> characters;
    std::vector<Gesture> gestures;
    std::vector<Reward> rewards;
    std::vector<Flow> flows;
    std::vector<Emitter> emitters;
};

// The eleven playable maps, in EMap order.
const std::vector<MapTable>& MapTables();

// The look of a character picture: the role in its header and the second clue page.
struct Look
{
    std::string sprite; // "Man_00"
    Text2 role;         // "the sailor"
    Text2 look;         // "a striped jersey, a white cap and a grey beard"
};
const std::vector<Look>& Looks();
// The look of a sprite; nullptr when the table has none.
const Look* FindLook(const std::string& sprite);

// The two clue pages of every gesture kind, in EEcoCitizenGesture order.
struct GestureClues
{
    std::string kind;
    Text2 pages[2];
};
const std::vector<GestureClues>& GestureTexts();

} // namespace QuorvaneMaps
