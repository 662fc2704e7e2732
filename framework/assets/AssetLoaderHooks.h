#pragma once
// AssetLoaderHooks: the application services that the package loaders call and the game provides, installed by the
// game at start-up since the framework cannot see the game: the whole-file read of package files (which a platform
// may take over) and the load-time marks. Until the game installs them the read is IO::LoadFile (true when it gave
// at least one byte) and the marks do nothing. Main thread only.

#include "engine/base/Array.h"
#include "engine/base/Delegate.h"
#include "engine/base/Value.h"

#include <string_view>

namespace QBTools
{

class AssetLoaderHooks
{
public:
    using LoadFileHook = Engine::Delegate<bool(std::string_view path, Engine::ByteArray& data)>;
    using MarkTimeHook = Engine::Delegate<void(const Engine::Value& reference, bool removeReference)>;

    // The installed hooks; empty means the default.
    static LoadFileHook& LoadFile();
    static MarkTimeHook& MarkTime();
    // The reference the package-file loader marks its loads with (the game's key of package loads).
    static Engine::Value& BundleMarkReference();

    // The whole file at `path` into `data`; false (no data) when it cannot be read. Never throws: a hook that
    // throws answers false, logged.
    static bool ReadFile(std::string_view path, Engine::ByteArray& data);
    // A load-time mark of `reference` (see the game's TimeProfiler); nothing when no hook is installed.
    static void Mark(const Engine::Value& reference, bool removeReference = false);
    // A mark of BundleMarkReference; nothing while it is none.
    static void MarkBundle(bool removeReference);

    static void ResetForTests();
};

} // namespace QBTools
