#include "game/app/QBPlatform.h"

#include "engine/base/Exception.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"

namespace VUDaza
{

QBPlatform::LoadFileDlg& QBPlatform::s_LoadFile()
{
    static LoadFileDlg hook;
    // The package loaders read package files through LoadFile: once anyone can set this hook, they must go through
    // it. Until then LoadFile answers exactly as the loaders' default read does.
    static const bool installed = []
    {
        QBTools::AssetLoaderHooks::LoadFile() = &QBPlatform::LoadFile;
        return true;
    }();
    (void)installed;
    return hook;
}

bool QBPlatform::LoadFile(std::string_view path, Engine::ByteArray& data)
{
    // The package loaders call this in the middle of a load: an exception here would leave the package loading.
    try
    {
        if (const LoadFileDlg& hook = s_LoadFile()) return hook(path, data);
        return QBTools::IO::LoadFile(path, data) && data.Length() > 0;
    }
    catch (const std::exception& e)
    {
        QBTools::QBLog::LogRed("Error", "QBPlatform.LoadFile('" + std::string(path) + "') failed - " +
                                            Engine::ExceptionMessage(e));
        data = nullptr;
        return false;
    }
}

void QBPlatform::ResetForTests()
{
    s_LoadFile() = nullptr;
}

} // namespace VUDaza
