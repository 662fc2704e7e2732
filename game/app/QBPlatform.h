#pragma once
// QBPlatform: the launch behaviour of the launch scene. For now its file service: the whole-file read that the
// package loaders use, which a platform may take over with a hook.

#include "engine/base/Array.h"
#include "engine/base/Delegate.h"
#include "framework/core/QBBehaviour.h"

#include <string_view>

namespace VUDaza
{

class QBPlatform : public QBTools::QBBehaviour
{
public:
    using LoadFileDlg = Engine::Delegate<bool(std::string_view path, Engine::ByteArray& data)>;

    // Takes the whole-file read over when set; nothing in the game sets it.
    static LoadFileDlg& s_LoadFile();

    // The hook's answer when it is set, else IO::LoadFile of the path and whether it gave at least one byte.
    // Never throws: a missing or unreadable file, or a hook that throws, answers false (logged) with no data.
    static bool LoadFile(std::string_view path, Engine::ByteArray& data);

    static void ResetForTests();
};

} // namespace VUDaza
