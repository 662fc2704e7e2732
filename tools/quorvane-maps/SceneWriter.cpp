/*
 * Builds a map's scene as a tree of objects in memory, then prints the tree as JSON text.
 * WriteScene drives both halves: Builder turns the table's characters, gestures, rewards, flows
 * and emitters into Obj values, and Write walks those values recursively. Nodes and components are
 * stored in an Obj as finished JSON strings, so Write just joins them. A counter in Builder gives
 * characters, gestures and rewards their depth, which makes the order of the building steps part
 * of the result. Some components refer to other objects by path, so names and nesting must stay in
 * step with those paths.
 */
#include "tools/quorvane-maps/SceneWriter.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace QuorvaneMaps
{

namespace
{

// Layers of the game (ELayer) the scenes use.
constexpr int c_CameraWallLayer = 12;

// Characters and gestures are drawn at half their picture size; a character's feet are 8 pixels above the bottom
// of its 192-pixel picture.
constexpr double c_CharacterScale = 0.5, c_GestureScale = 0.45, c_RewardScale = 0.55;
// The distance from the feet to the picture's centre in world units, 88 / 100 * 0.5 = 0.44. Adding
// it to a node's y puts the feet, not the centre, on the table's point.
constexpr double c_CharacterFeet = (96.0 - 8.0) / c_PixelsPerUnit * c_CharacterScale;
// The same for gestures, whose base is taken 16 pixels above the bottom: 80 / 100 * 0.45 = 0.36.
constexpr double c_GestureFeet = (96.0 - 16.0) / c_PixelsPerUnit * c_GestureScale;
// Each tap target sits this much nearer to the camera than the one before, so overlapping targets never tie.
constexpr double c_TargetStep = 0.2;
// Ambient objects pass between the picture and the targets; the picture lies farthest.
constexpr double c_AmbientZ = 2, c_PictureZ = 5;
// Streams start and end this far outside the picture's sides.
constexpr double c_FlowMargin = 3;

// Writes a JSON string. Quotes and backslashes get a backslash in front; other characters are
// copied as they are.
std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (const char ch : s)
    {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

// A JSON array of numbers, each rounded by Num, so {0, -0.05, 0} becomes [0, -0.05, 0].
std::string Vec(std::initializer_list<double> v)
{
    std::string out = "[";
    bool first = true;
    for (const double x : v)
    {
        out += (first ? "" : ", ") + Num(x);
        first = false;
    }
    return out + "]";
}

// A JSON array of quoted strings; an empty list gives [].
std::string List(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + Quote(items[i]);
    return out + "]";
}

// A component: its type and its fields, already written as "\"m_Name\": value" pairs.
std::string Comp(const std::string& type, const std::vector<std::string>& fields = {})
{
    std::string out = "{\"type\": " + Quote(type);
    if (!fields.empty())
    {
        out += ", \"fields\": {";
        for (size_t i = 0; i < fields.size(); ++i)
            out += (i ? ", " : "") + fields[i];
        out += "}";
    }
    return out + "}";
}

// The value goes in as raw JSON, so callers pass text through Quote, numbers through Num or
// to_string, and write true or false bare.
std::string Field(const std::string& name, const std::string& value)
{
    return Quote(name) + ": " + value;
}

// One scene object with its subtree, held by value. Copying an Obj copies its children too, so a
// parent must be filled before it is pushed into a list.
struct Obj
{
    std::string name;
    int layer = -1; // -1: not written (Default)
    bool active = true;
    std::string node; // the node's JSON object, "" for the default node
    std::vector<std::string> components;
    std::vector<Obj> children;
};

Obj Make(const std::string& name, const std::string& node = "", std::vector<std::string> components = {},
         std::vector<Obj> children = {})
{
    Obj o;
    o.name = name;
    o.node = node;
    o.components = std::move(components);
    o.children = std::move(children);
    return o;
}

// Takes its object by value and returns the changed copy, so it can wrap a Make call inside a
// larger expression.
Obj Layered(Obj o, int layer)
{
    o.layer = layer;
    return o;
}

// Inactive when the scene loads.
Obj Hidden(Obj o)
{
    o.active = false;
    return o;
}

// The scale is left out when it is 1, and otherwise applies to x and y while z keeps 1.
std::string Node(double x, double y, double z, double scale = 1)
{
    std::string out = "{\"position\": " + Vec({x, y, z});
    if (scale != 1) out += ", \"scale\": " + Vec({scale, scale, 1});
    return out + "}";
}

// Appends one object and its subtree to out, with no comma or line end after it; the caller adds
// those. Each child starts on its own line, two spaces deeper, and the closing brackets follow the
// last child directly.
void Write(const Obj& o, int indent, std::string& out)
{
    out += std::string(static_cast<size_t>(indent), ' ') + "{\"name\": " + Quote(o.name);
    // Layer, active state, node, components and children are written just when they differ from
    // the defaults, which keeps simple objects short.
    if (o.layer >= 0) out += ", \"layer\": " + std::to_string(o.layer);
    if (!o.active) out += ", \"active\": false";
    if (!o.node.empty()) out += ", \"node\": " + o.node;
    if (!o.components.empty())
    {
        out += ", \"components\": [";
        for (size_t i = 0; i < o.components.size(); ++i)
            out += (i ? ", " : "") + o.components[i];
        out += "]";
    }
    if (!o.children.empty())
    {
        out += ", \"children\": [\n";
        for (size_t i = 0; i < o.children.size(); ++i)
        {
            Write(o.children[i], indent + 2, out);
            out += i + 1 < o.children.size() ? ",\n" : "";
        }
        out += "]";
    }
    out += "}";
}

// Pixels count from the picture's left edge, world units from its centre: 0 gives -12, 1200 gives
// 0 and 2400 gives 12.
double WorldX(double px)
{
    return (px - c_PictureWidth / 2) / c_PixelsPerUnit;
}
// Pixel y grows downwards and world y upwards, hence the swapped subtraction: 0 gives 8 and 1600
// gives -8.
double WorldY(double py)
{
    return (c_PictureHeight / 2 - py) / c_PixelsPerUnit;
}

// The voice of a character picture, by its prefix.
std::string Voice(const std::string& sprite)
{
    static const std::map<std::string, std::string> voices = {
        {"Man", "Man"},         {"Woman", "Woman"},     {"GabianMan", "GabianMan"},
        {"BirdMan", "BirdMan"}, {"Dolphin", "Dolphin"}, {"Other", "Other"}};
    // The prefix ends at the first underscore; without one, find returns npos and substr takes the
    // whole name. The match is exact, so a longer word that merely starts with "Man" falls back to
    // "Other".
    const auto it = voices.find(sprite.substr(0, sprite.find('_')));
    return it == voices.end() ? "Other" : it->second;
}

class Builder
{
public:
    explicit Builder(const MapTable& map) : m_Map(map) {}

    // Characters, chains, gestures and rewards draw their depths from NextZ in this order, so
    // moving a step changes the z of what follows. With two plain characters and one chain, the
    // plain ones get -0.2 and -0.4 and the chain's character -0.6.
    std::vector<Obj> Build()
    {
        std::vector<Obj> top;
        top.push_back(
            Make("GameManager", "", {Comp("VUDaza.GameManager", {Field("m_GameCanvas", Quote(c_GameCanvas))})}));
        const std::vector<std::string> camera = {
            Field("m_IsMain", "true"), Field("m_Orthographic", "true"), Field("m_OrthographicSize", "5"),
            Field("m_ClearFlags", "\"SolidColor\""), Field("m_BackgroundColor", Vec({0.1, 0.16, 0.24, 1}))};
        top.push_back(
            Make("Main Camera", Node(0, 0, -10), {Comp("Engine.Camera", camera), Comp("VUDaza.CameraController")}));
        top.push_back(CameraBounds());
        top.push_back(CameraWalls());
        top.push_back(Make("Picture", Node(0, 0, c_PictureZ),
                           {Comp("Engine.SpriteRenderer", {Field("m_Sprite", Quote("Art/Maps/" + m_Map.name)),
                                                           Field("m_SortingOrder", "-10")})}));
        // Characters with a reveal are skipped here and become top-level chains below, because
        // their activator's path starts at the chain's own name.
        Obj characters = Make("Characters");
        for (const Character& c : m_Map.characters)
            if (c.reveal.empty()) characters.children.push_back(CharacterObj(c));
        top.push_back(characters);
        for (const Character& c : m_Map.characters)
            if (!c.reveal.empty()) top.push_back(Chain(c));
        top.push_back(Gestures());
        top.push_back(Rewards());
        top.push_back(Ambience());
        return top;
    }

private:
    // The counter goes up before it is used, so the first target lies at -0.2 and the fifth at -1,
    // in front of the picture and the ambient objects. The camera is at z -10, a depth the 50th
    // target would reach.
    double NextZ() { return -c_TargetStep * ++m_Targets; }

    static Obj CameraBounds()
    {
        const auto marker = [](const std::string& name, double x, double y)
        { return Make(name, Node(x, y, 0), {Comp("VUDaza.CameraBound")}); };
        return Make("CameraBounds", "", {},
                    {marker("BottomLeft", -c_HalfWidth, -c_HalfHeight), marker("TopRight", c_HalfWidth, c_HalfHeight)});
    }

    // Walls just outside the picture, in the camera's plane: the camera sphere rests against them.
    static Obj CameraWalls()
    {
        const auto wall = [](const std::string& name, double x, double y, double w, double h)
        {
            return Layered(Make(name, Node(x, y, -10), {Comp("Engine.BoxCollider", {Field("m_Size", Vec({w, h, 4}))})}),
                           c_CameraWallLayer);
        };
        // The walls are 2 thick and centred 1 beyond the picture's edges, so the north one covers
        // y 8 to 10. Lengths of 28 and 20 include the thickness at both ends, so the walls overlap
        // at the corners and leave no gap.
        const double t = 2, w = 2 * c_HalfWidth + 2 * t, h = 2 * c_HalfHeight + 2 * t;
        return Make("CameraWalls", "", {},
                    {wall("North", 0, c_HalfHeight + t / 2, w, t), wall("South", 0, -c_HalfHeight - t / 2, w, t),
                     wall("West", -c_HalfWidth - t / 2, 0, t, h), wall("East", c_HalfWidth + t / 2, 0, t, h)});
    }

    static std::string Picture(const std::string& sprite, bool flip = false)
    {
        std::vector<std::string> fields = {Field("m_Sprite", Quote(sprite))};
        if (flip) fields.push_back(Field("m_FlipX", "true"));
        return Comp("Engine.SpriteRenderer", fields);
    }

    // Takes one depth from NextZ per call. The extra components are added after the standard four.
    Obj CharacterObj(const Character& c, std::vector<std::string> extra = {})
    {
        const std::string collider =
            Comp("Engine.BoxCollider", {Field("m_Center", Vec({0, -0.05, 0})), Field("m_Size", Vec({1.2, 1.8, 0.1}))});
        const std::string objective =
            Comp("VUDaza.InteractiveObjective",
                 {Field("m_Group", std::to_string(c.group)), Field("m_Priority", std::to_string(c.priority)),
                  Field("m_SoundToPlay", Quote(Voice(c.sprite)))});
        Obj o =
            Make(CharacterObjectName(c), Node(WorldX(c.x), WorldY(c.y) + c_CharacterFeet, NextZ(), c_CharacterScale),
                 {Picture("Art/Characters/" + c.sprite, c.flip), collider, Comp("VUDaza.HitableObject"), objective});
        for (std::string& e : extra)
            o.components.push_back(std::move(e));
        return o;
    }

    // A character whose find shows its reveal picture above it; the initializer replays the find at map start.
    Obj Chain(const Character& c)
    {
        // The activator finds the reveal picture by the path chain name, slash, reveal name. Both
        // objects below must keep exactly these names, and the chain must stay at the top level.
        const std::string chain = "Chain_" + c.name;
        const std::string activator =
            Comp("VUDaza.InteractiveActivator", {Field("m_Others", List({chain + "/" + c.reveal}))});
        Obj o = Make(chain, "", {Comp("VUDaza.InteractiveInitializer")});
        o.children.push_back(CharacterObj(c, {activator}));
        // The picture sits 0.55 right of and 1.3 above the table's point, which is 0.86 above the
        // character's centre. Its z of 1 puts it in front of the ambient objects at 2 and behind
        // the tap targets.
        o.children.push_back(
            Hidden(Make(c.reveal, Node(WorldX(c.x) + 0.55, WorldY(c.y) + 1.3, c_AmbientZ - 1, c_RewardScale),
                        {Picture("Art/Rewards/" + c.reveal)})));
        return o;
    }

    Obj Gestures()
    {
        Obj o = Make("Gestures");
        std::map<std::string, int> counts;
        for (const Gesture& g : m_Map.gestures)
        {
            // A kind seen for the first time starts at zero in the map, so its first gesture is
            // number 1. Kinds A, B, A give A_1, B_1 and A_2; reordering gestures of one kind in
            // the table therefore renames them.
            const int n = ++counts[g.kind];
            o.children.push_back(Make(
                GestureObjectName(g.kind, n), Node(WorldX(g.x), WorldY(g.y) + c_GestureFeet, NextZ(), c_GestureScale),
                {Picture("Art/Gestures/" + g.kind), Comp("Engine.BoxCollider", {Field("m_Size", Vec({1.5, 1.5, 0.1}))}),
                 Comp("VUDaza.HitableObject"),
                 Comp("VUDaza.InteractiveEcoCitizenGesture", {Field("m_Gesture", Quote(g.kind))})}));
        }
        return o;
    }

    // A reward is hit by the game, not by a tap: its activator shows the picture where the camera then flies.
    Obj Rewards()
    {
        Obj o = Make("Rewards");
        for (const Reward& r : m_Map.rewards)
        {
            // The group number forms the object's name and, through it, the activator's path, so
            // each reward needs a group of its own.
            const std::string name = "Reward_" + std::to_string(r.group);
            const std::string picture = "Art/Rewards/" + r.sprite;
            o.children.push_back(Make(
                name, Node(WorldX(r.x), WorldY(r.y), NextZ()),
                {Comp("VUDaza.HitableObject",
                      {Field("m_HitableByUser", "false"), Field("m_OnHitAnimation", "\"None\"")}),
                 Comp("VUDaza.InteractiveGroupObjective",
                      {Field("m_Sprite", Quote(picture)), Field("m_Group", std::to_string(r.group))}),
                 Comp("VUDaza.InteractiveActivator", {Field("m_Others", List({"Rewards/" + name + "/" + r.sprite}))})},
                {Hidden(Make(r.sprite, Node(0, 0, 0, c_RewardScale), {Picture(picture)}))}));
        }
        return o;
    }

    Obj Ambience()
    {
        Obj o = Make("Ambience");
        bool east = false, west = false;
        for (const Flow& f : m_Map.flows)
        {
            // A positive speed flows east; zero or a negative speed counts as west. The direction
            // picks the starting side, the mirroring of the pictures and the zone that is needed.
            const bool toEast = f.speed > 0;
            (toEast ? east : west) = true;
            const std::string spawner = f.name + "Spawner";
            // Eastbound streams start at x -15 and westbound ones at 15, 3 units outside the
            // picture.
            Obj s = Make(spawner, Node((toEast ? -1 : 1) * (c_HalfWidth + c_FlowMargin), WorldY(f.y), c_AmbientZ));
            std::vector<std::string> templates;
            for (const std::string& name : f.sprites)
            {
                // The path repeats the nesting built here, Ambience, then the spawner, then the
                // sprite, so renaming or moving one of these objects means changing the path too.
                templates.push_back("Ambience/" + spawner + "/" + name);
                // Active as authored: the spawner, created first, prepares and hides them.
                s.children.push_back(
                    Make(name, Node(0, 0, 0, f.scale),
                         {Picture("Art/Ambient/" + name, !toEast),
                          Comp("Engine.ConstantVelocity", {Field("m_Velocity", Vec({f.speed, 0, 0}))})}));
            }
            s.components.push_back(
                Comp("VUDaza.Spawner", {Field("m_SpawnableObjects", List(templates)), Field("m_SpawnRate", Num(f.rate)),
                                        Field("m_SpawnDeviationPercent", "0.3")}));
            o.children.push_back(s);
        }
        // The zones stand beyond the spawners' far side, tall and deep enough to catch every stream.
        const auto zone = [](const std::string& name, double x)
        {
            return Make(name, Node(x, 0, c_AmbientZ),
                        {Comp("Engine.BoxCollider", {Field("m_Size", Vec({1, 2 * c_HalfHeight + 8, 20}))}),
                         Comp("VUDaza.DestroyZone")});
        };
        // A zone is added just for a direction some flow uses. The east one is centred at 16.5 and
        // 1 wide, so it begins at 16, one unit past the line where westbound spawners stand; the
        // west one mirrors it.
        if (east) o.children.push_back(zone("DestroyZoneEast", c_HalfWidth + c_FlowMargin + 1.5));
        if (west) o.children.push_back(zone("DestroyZoneWest", -c_HalfWidth - c_FlowMargin - 1.5));
        for (const Emitter& e : m_Map.emitters)
            o.children.push_back(Make(
                e.name, Node(WorldX(e.x), WorldY(e.y), 0),
                {Comp("VUDaza.SoundController", {Field("m_Clips", List(e.clips)), Field("m_VolumeMax", Num(e.volume)),
                                                 Field("m_ExtraActivationDistance", "6"),
                                                 Field("m_TimeToWaitBetweenStopAndPlay", Num(e.wait))})}));
        return o;
    }

    // Held by reference, so the table must outlive the builder. The objects returned by Build own
    // their strings and need neither.
    const MapTable& m_Map;
    // The number of depths handed out so far. Build does not reset it, so a second call on the
    // same builder would carry on from the last depth.
    int m_Targets = 0;
};

} // namespace

std::string Num(double v)
{
    char buffer[64];
    // Three fixed decimals make sure there is a point, at which the trimming of zeros stops: 100
    // is printed as 100.000 and ends as 100, not 1, while 2.5 goes from 2.500 back to 2.5.
    std::snprintf(buffer, sizeof buffer, "%.3f", std::round(v * 1000) / 1000);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Small negative values round to negative zero: -0.0004 is printed as -0.000 and trimmed to
    // -0, which is written as plain 0.
    return s == "-0" ? "0" : s;
}

std::string CharacterObjectName(const Character& c)
{
    return "Objective_" + c.name;
}

std::string GestureObjectName(const std::string& kind, int n)
{
    return "Gesture_" + kind + "_" + std::to_string(n);
}

std::string WriteScene(const MapTable& map)
{
    std::string out = "[\n";
    // The temporary builder is gone after this line, but the tree stays valid because it holds its
    // own copies.
    const std::vector<Obj> top = Builder(map).Build();
    for (size_t i = 0; i < top.size(); ++i)
    {
        Write(top[i], 2, out);
        // JSON allows no comma after the last element, so that one gets a line end alone.
        out += i + 1 < top.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

} // namespace QuorvaneMaps
