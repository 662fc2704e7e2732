/*
 * Keeps one settings object, made on demand from the JSON file: Current loads it when the holder
 * is empty, Reload replaces it, and Forget empties the holder. Read throws at the first fault it
 * meets, and LoadFromContent turns that into one error line and the defaults. Reload and Forget
 * destroy the old object, so a reference from Current must not be kept across them.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace Engine
{

namespace
{

using Json = nlohmann::json;

std::unique_ptr<PhysicsSettings>& Loaded()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* settings = new std::unique_ptr<PhysicsSettings>();
    return *settings;
}

// A fault in the file, reported in one line.
struct SettingsError
{
    std::string what;
};

// Finds a layer's number by its name, and throws when no layer bears it. The layer names must be
// read before this is called.
int LayerOf(const PhysicsSettings& s, const Json& name)
{
    if (!name.is_string()) throw SettingsError{"a layer must be given by its name"};
    for (int i = 0; i < PhysicsSettings::c_Layers; ++i)
        if (!s.names[static_cast<size_t>(i)].empty() && s.names[static_cast<size_t>(i)] == name.get<std::string>())
            return i;
    throw SettingsError{"unknown layer '" + name.get<std::string>() + "'"};
}

// Reads the parsed file over the defaults in `s`, so an absent key keeps its default. When it
// throws, `s` may be half filled and has to be dropped.
void Read(const Json& j, PhysicsSettings& s)
{
    if (!j.is_object()) throw SettingsError{"expected an object"};
    for (const auto& [key, value] : j.items())
        if (key != "gravity" && key != "layers" && key != "collidesOnlyWith")
            throw SettingsError{"unknown key '" + key + "'"};
    if (j.contains("gravity"))
    {
        const Json& g = j["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
            throw SettingsError{"gravity: expected 3 numbers"};
        s.gravity = Vector3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
        // JSON has no infinity, but a number such as 1e39 is beyond the range of a float.
        if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y) || !std::isfinite(s.gravity.z))
            throw SettingsError{"gravity: expected finite numbers"};
    }
    if (j.contains("layers"))
    {
        const Json& layers = j["layers"];
        if (!layers.is_object()) throw SettingsError{"layers: expected an object of layer numbers by name"};
        // A `layers` object replaces the default names altogether: a file that names only layer 13
        // leaves layer 0 without a name.
        s.names.fill(std::string());
        for (const auto& [name, number] : layers.items())
        {
            // The range is tested on 64 bits, before the narrowing to int, which could turn
            // 4294967296 into 0.
            if (name.empty() || !number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() > 31)
                throw SettingsError{"layers: '" + name + "' needs a layer number from 0 to 31"};
            std::string& slot = s.names[static_cast<size_t>(number.get<int>())];
            if (!slot.empty())
                throw SettingsError{"layers: layer " + std::to_string(number.get<int>()) + " is named twice"};
            slot = name;
        }
    }
    if (j.contains("collidesOnlyWith"))
    {
        const Json& rules = j["collidesOnlyWith"];
        if (!rules.is_object())
            throw SettingsError{"collidesOnlyWith: expected an object of layer lists by layer name"};
        // The default json object is sorted by key, so the rules apply in the order of the layer
        // names, and a later rule overrides an earlier one for the pairs they share.
        for (const auto& [name, others] : rules.items())
        {
            const int layer = LayerOf(s, Json(name));
            if (!others.is_array()) throw SettingsError{"collidesOnlyWith: '" + name + "' needs a list of layer names"};
            // The layer is first cut off from all 32, itself included, in its row and its column;
            // the list then adds pairs back. With Camera 13 listing only a layer 14, row 13 ends
            // as 0x4000 and row 14 has bit 13 set, and Camera does not meet itself.
            for (int other = 0; other < PhysicsSettings::c_Layers; ++other)
            {
                s.collides[static_cast<size_t>(layer)] &= ~(uint32_t(1) << other);
                s.collides[static_cast<size_t>(other)] &= ~(uint32_t(1) << layer);
            }
            for (const Json& otherName : others)
            {
                const int other = LayerOf(s, otherName);
                s.collides[static_cast<size_t>(layer)] |= uint32_t(1) << other;
                s.collides[static_cast<size_t>(other)] |= uint32_t(1) << layer;
            }
        }
    }
}

std::unique_ptr<PhysicsSettings> LoadFromContent()
{
    auto settings = std::make_unique<PhysicsSettings>();
    const std::string path = Application::ContentPath() + "/Settings/Physics.json";
    // A missing file is no fault: the defaults go back without an error line.
    if (!FileSystem::IsFile(path)) return settings;
    std::string readError;
    const auto text = FileSystem::ReadFile(path, &readError);
    try
    {
        if (!text) throw SettingsError{readError};
        // Filled apart and copied only once the whole file was accepted, so a fault halfway leaves
        // the defaults whole.
        PhysicsSettings read;
        Read(Json::parse(*text), read);
        *settings = read;
    }
    catch (const SettingsError& e)
    {
        Console::LogError("Physics settings '" + path + "': " + e.what + "; using the defaults");
    }
    catch (const Json::exception& e)
    {
        Console::LogError("Physics settings '" + path + "': bad JSON: " + e.what() + "; using the defaults");
    }
    return settings;
}

} // namespace

PhysicsSettings::PhysicsSettings()
{
    // All bits set: each layer meets every layer, itself included.
    collides.fill(0xFFFFFFFFu);
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "IgnoreRaycast";
    names[4] = "Water";
    names[5] = "UI";
}

PhysicsSettings& PhysicsSettings::Current()
{
    std::unique_ptr<PhysicsSettings>& settings = Loaded();
    if (!settings) settings = LoadFromContent();
    return *settings;
}

void PhysicsSettings::Reload()
{
    // The new settings are loaded before the assignment destroys the old ones.
    Loaded() = LoadFromContent();
}
void PhysicsSettings::Forget()
{
    Loaded().reset();
}

} // namespace Engine
