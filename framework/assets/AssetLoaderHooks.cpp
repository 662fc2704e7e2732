/*
 * The three slots live in function-local statics, so each exists from its first use whatever the
 * order of static initialisation. Each accessor returns a reference, through which a slot is both
 * installed and read. ReadFile and the marks read the slot again on each call, so replacing or
 * emptying a hook takes effect from the next one.
 */
#include "framework/assets/AssetLoaderHooks.h"

#include "engine/base/Exception.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"

#include <string>

namespace QBTools
{

AssetLoaderHooks::LoadFileHook& AssetLoaderHooks::LoadFile()
{
    static LoadFileHook hook;
    return hook;
}

AssetLoaderHooks::MarkTimeHook& AssetLoaderHooks::MarkTime()
{
    static MarkTimeHook hook;
    return hook;
}

Engine::Value& AssetLoaderHooks::BundleMarkReference()
{
    static Engine::Value reference;
    return reference;
}

bool AssetLoaderHooks::ReadFile(std::string_view path, Engine::ByteArray& data)
{
    // Called in the middle of a package load: an exception here would leave the package loading for ever.
    try
    {
        if (const LoadFileHook& hook = LoadFile()) return hook(path, data);
        return IO::LoadFile(path, data) && data.Length() > 0;
    }
    catch (const std::exception& e)
    {
        QBLog::LogRed("Error",
                      "AssetLoaderHooks.ReadFile('" + std::string(path) + "') failed - " + Engine::ExceptionMessage(e));
        // A hook may have filled part of the array before it threw; dropping it keeps a false
        // answer paired with no data.
        data = nullptr;
        return false;
    }
}

void AssetLoaderHooks::Mark(const Engine::Value& reference, bool removeReference)
{
    if (const MarkTimeHook& hook = MarkTime()) hook(reference, removeReference);
}

void AssetLoaderHooks::MarkBundle(bool removeReference)
{
    if (!BundleMarkReference().IsNone()) Mark(BundleMarkReference(), removeReference);
}

void AssetLoaderHooks::ResetForTests()
{
    LoadFile() = nullptr;
    MarkTime() = nullptr;
    BundleMarkReference() = Engine::Value();
}

} // namespace QBTools
