/*
 * Holds a map of typed values, filled from a JSON file on first use and written back by Save. The
 * getters, setters and deletions reach the map through Loaded, which makes the one attempt to read
 * the file. A change sets the dirty flag; Save returns early without it and clears it after a
 * successful write. In-memory mode turns off both the reading and the writing.
 */
#include "engine/runtime/Prefs.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"

#include <nlohmann/json.hpp>

#include <map>
#include <variant>

namespace Engine
{

namespace
{
using Entry = std::variant<int, float, std::string>;

struct PrefsState
{
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Entry, std::less<>> entries;
    bool loaded = false;
    bool dirty = false;
    bool inMemory = false;
};

PrefsState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static PrefsState* state = new PrefsState();
    return *state;
}

std::string FilePath() { return Application::PersistentDataPath() + "/prefs.json"; }

PrefsState& Loaded()
{
    PrefsState& s = State();
    if (s.loaded)
        return s;
    // Set before the read, so it means that loading was tried, not that it worked: a missing or
    // broken file leaves an empty store and is not read again on the next access.
    s.loaded = true;
    if (s.inMemory)
        return s;
    const std::string path = FilePath();
    if (!FileSystem::IsFile(path))
        return s;
    std::string error;
    const auto text = FileSystem::ReadFile(path, &error);
    if (!text)
    {
        Console::LogError("Prefs: " + error);
        return s;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so it takes the same error path as a file whose root is, say, an array.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object())
    {
        Console::LogError("Prefs: '" + path + "' is not a preference file; starting with an empty store");
        return s;
    }
    for (const auto& [key, value] : json.items())
    {
        // A value is wrapped in an object that names its type, as in {"int": 3}, since a bare JSON
        // number would not tell an int from a float. Entries of another shape are skipped and so
        // are absent from the next save.
        if (value.is_object() && value.contains("int") && value["int"].is_number_integer())
            s.entries[key] = value["int"].get<int>();
        else if (value.is_object() && value.contains("float") && value["float"].is_number())
            s.entries[key] = value["float"].get<float>();
        else if (value.is_object() && value.contains("string") && value["string"].is_string())
            s.entries[key] = value["string"].get<std::string>();
    }
    return s;
}

void Put(std::string_view key, Entry value)
{
    PrefsState& s = Loaded();
    // Replaces the type along with the value: SetFloat on a key that held an int leaves a float
    // there. The store becomes dirty even when the value is the same as before.
    s.entries.insert_or_assign(std::string(key), std::move(value));
    s.dirty = true;
}
} // namespace

int Prefs::GetInt(std::string_view key, int defaultValue)
{
    const PrefsState& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        return defaultValue;
    // A value of another type counts as missing and is not converted: after SetFloat("x", 1),
    // GetInt("x", 5) returns 5.
    if (auto* v = std::get_if<int>(&it->second))
        return *v;
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue)
{
    const PrefsState& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        return defaultValue;
    if (auto* v = std::get_if<float>(&it->second))
        return *v;
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const PrefsState& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key)
{
    const PrefsState& s = Loaded();
    return s.entries.find(key) != s.entries.end();
}

void Prefs::DeleteKey(std::string_view key)
{
    PrefsState& s = Loaded();
    if (auto it = s.entries.find(key); it != s.entries.end())
    {
        s.entries.erase(it);
        // Deleting an absent key leaves the flag alone and so causes no write.
        s.dirty = true;
    }
}

void Prefs::DeleteAll()
{
    PrefsState& s = Loaded();
    s.entries.clear();
    s.dirty = true;
}

bool Prefs::Save()
{
    PrefsState& s = Loaded();
    if (!s.dirty || s.inMemory)
    {
        // Having nothing to write counts as success. In memory, the pending flag is dropped here
        // as well.
        s.dirty = s.dirty && !s.inMemory;
        return true;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.entries)
    {
        // The double braces build an object with one member, the shape that Loaded reads back.
        if (auto* i = std::get_if<int>(&value))
            json[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            json[key] = {{"float", *f}};
        else
            json[key] = {{"string", std::get<std::string>(value)}};
    }
    std::string error;
    const std::string& folder = Application::PersistentDataPath();
    // A failure to create the folder skips the write, so the error text belongs to the step that
    // failed. The dirty flag is then still set, and the next Save tries again.
    if (!FileSystem::CreateDirectories(folder, &error) ||
        !FileSystem::WriteFileAtomic(FilePath(), json.dump(1, '\t'), &error, folder))
    {
        Console::LogError("Prefs.Save: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::SetInMemory(bool inMemory)
{
    // Goes through State, not Loaded, so that choosing memory does not read the file first;
    // marking the store loaded keeps it from being read later. Entries already present stay.
    PrefsState& s = State();
    s.inMemory = inMemory;
    if (inMemory)
        s.loaded = true;
}

// Also clears the loaded and in-memory flags, so the next access reads the file again unless
// SetInMemory comes first.
void Prefs::ResetForTests() { State() = PrefsState{}; }

} // namespace Engine
