#pragma once
// QBFirebase: the registry of the push topics the player follows, kept in its own save file "QBFirebase" (JSON, in
// "/Saves" under the persistent data folder). No push service ships with the game and nothing creates the
// registry, so the file is never written in a run: it is built only by a registry's Initialize, and the topic
// operations reach it only once that has declared its keys. Main thread only.

#include "engine/base/Enum.h"
#include "framework/core/QBObject.h"
#include "framework/data/saves/SaveFile.h"

#include <string>
#include <string_view>

namespace VUDaza
{

class QBFirebase : public QBTools::QBObject
{
public:
    // Count stands for News.
    QB_NESTED_ENUM(ETopic, int, News = 0, Count = 1, Cheat = 2)

    static constexpr const char* c_Tag = "QBFirebase";
    static constexpr const char* c_SaveName = "QBFirebase";
    // 0: the keys "News" (default 1) and "Cheat" (default 0), 1 meaning registered.
    static constexpr int c_FileRevision = 0;

    // The registry; none until one is initialised.
    static Engine::Ptr<QBFirebase>& s_Instance();
    // The topics file, made (not yet loaded) on first use; its keys exist once a registry is initialised.
    static const Engine::Ptr<QBTools::SaveFile>& s_SaveFile();

    // Registers or unregisters a topic and stores it (Count: News).
    static void RegisterTopic(bool on, ETopic topic);
    // Logs the request; with `save`, stores 1 or 0 under the topic's name and writes the file.
    static void RegisterTopic(std::string_view topic, bool on, bool save);
    // The stored value under the topic's name is not 0; false before a registry declared the keys.
    static bool IsTopicRegistered(ETopic topic);

    // The first registry becomes the instance and loads or creates the file; a second one switches itself off.
    void Initialize() override;
    // The instance lets go of the registry and of the developer-mode event.
    void Shutdown() override;

    // Follows the developer mode: nothing to do yet.
    void OnCheatActivated() {}

    static void ResetForTests();
};

} // namespace VUDaza
