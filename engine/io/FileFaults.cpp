/*
 * Counts file calls by kind and lets an installed hook choose the errno each should fail with.
 * Check is the entry point for the file layer, while SetHook, FailNth and Clear swap the hook and
 * restart the counts under the same mutex.
 */
#include "engine/io/FileFaults.h"

#if QUORVANE_FILE_FAULTS

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace Engine::FileFaults
{

namespace
{

struct FaultState
{
    std::mutex mutex;
    Hook hook;
    std::array<int, static_cast<size_t>(Op::Count)> calls{};
};

// Never destroyed: package loads may still read on a worker while the process exits.
FaultState& State()
{
    static FaultState* state = new FaultState();
    return *state;
}

} // namespace

const char* OpName(Op op)
{
    switch (op)
    {
    case Op::Read:
        return "read";
    case Op::Open:
        return "open";
    case Op::Write:
        return "write";
    case Op::Fsync:
        return "fsync";
    case Op::Rename:
        return "rename";
    case Op::FolderFsync:
        return "folder fsync";
    case Op::Remove:
        return "remove";
    case Op::Link:
        return "link";
    case Op::Count:
        break;
    }
    return "?";
}

void SetHook(Hook hook)
{
    FaultState& s = State();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.hook = std::move(hook);
    s.calls.fill(0);
}

void FailNth(Op op, int n, int error)
{
    auto seen = std::make_shared<std::atomic<int>>(0);
    // The counter is shared because Check copies the hook for each call, and atomic because copies
    // may run on several threads. With n = 2, the first matching call gets 0, the second the
    // error, later ones 0.
    SetHook([op, n, error, seen](Op called, const std::string&) { return called == op && ++*seen == n ? error : 0; });
}

int Calls(Op op)
{
    FaultState& s = State();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls[static_cast<size_t>(op)];
}

void Clear()
{
    SetHook(nullptr);
}

int Check(Op op, const std::string& path)
{
    FaultState& s = State();
    Hook hook;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        ++s.calls[static_cast<size_t>(op)];
        // Copied so it can run unlocked: a blocking hook holds up no other thread, and replacing
        // it meanwhile leaves this call intact.
        hook = s.hook;
    }
    return hook ? hook(op, path) : 0;
}

} // namespace Engine::FileFaults

#endif
