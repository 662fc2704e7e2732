#pragma once
// The characters: people, gull men, bird men, dolphins and a few others, drawn from a description so that the
// sprites and the comic-strip pages share them.

#include "tools/quorvane-art/Raster.h"

#include <string>
#include <vector>

namespace QuorvaneArt
{

enum class Species
{
    Man,
    Woman,
    GabianMan, // a man with a gull's head and wings
    BirdMan,
    Dolphin,
    Robot,
    Cat,
    Octopus,
    Crab
};

enum class Hair
{
    None,
    Short,
    SidePart,
    Curly,
    Spiky,
    Ponytail,
    Long,
    Bob,
    Bun,
    Afro,
    Braids,
    Pixie
};

enum class Hat
{
    None,
    Cap,
    Beret,
    StrawHat,
    SailorCap,
    Beanie,
    ChefHat,
    TopHat,
    Helmet,
    Flower,
    BucketHat,
    Headband
};

enum class Extra
{
    None,
    Glasses,
    Sunglasses,
    Scarf,
    Bag,
    Necklace,
    BowTie,
    Tie,
    Camera,
    Backpack,
    Apron
};

enum class Top
{
    Plain,
    Stripes, // a sailor's jersey
    Buttons,
    Vest,
    Dress
};

enum class Pose
{
    ArmsDown,
    Wave,  // right hand up
    Hold,  // both hands in front, holding something
    Cheer, // both hands up
    Point  // right arm out to the side
};

struct Figure
{
    Species species = Species::Man;
    Color skin, hair, top, bottom, shoes, accent;
    Hair hairStyle = Hair::Short;
    Hat hat = Hat::None;
    Extra extra = Extra::None;
    Extra extra2 = Extra::None;
    Top topStyle = Top::Plain;
    bool beard = false, mustache = false;
    double width = 1.0;  // body width factor
    double height = 1.0; // body height factor (the head stays)
    int variant = 0;     // the species' own variations (bird kind, beak ...)
};

// Draws the figure standing in a 100 x 120 box (feet on y = 114, centred on x = 50) of the current user space.
void DrawFigure(Canvas& c, const Figure& f, Pose pose = Pose::ArmsDown);

struct NamedFigure
{
    std::string name; // "Man_00"
    std::string description;
    Figure figure;
    Pose pose;
};

// The cast of the set, in a fixed order: Man_00..Man_13, Woman_00..Woman_12, GabianMan_00.., BirdMan_00..,
// Dolphin_00.., Other_00..
const std::vector<NamedFigure>& Cast();

} // namespace QuorvaneArt
