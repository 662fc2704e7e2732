#pragma once
// The preference store: small values by text key that last across runs, kept in "prefs.json" under the persistent
// data folder (or only in memory when asked, as tests do). Changes are written by Save() and when the player quits.

#include <string>
#include <string_view>

namespace Engine
{

class Prefs
{
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store when it changed; false when the write failed (the changes stay pending).
    static bool Save();

    // Keeps the store in memory only: nothing is read or written.
    static void SetInMemory(bool inMemory);
    static void ResetForTests();
};

} // namespace Engine
