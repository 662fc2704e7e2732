#pragma once
// A test hook of the file layer: it fails chosen calls of FileSystem with a chosen errno, so that tests walk every
// step of a crash-safe write (a disk that fills up, a flush that fails) without a broken disk. Built only where
// QUORVANE_FILE_FAULTS is set (test builds); elsewhere FileSystem consults nothing and this header declares nothing.
//
//   Engine::FileFaults::FailNth(Engine::FileFaults::Op::Fsync, 1, EIO); // the next flush of a file fails
//
// The hook is consulted from any thread (package loads read on workers); it runs outside the layer's lock.

#if QUORVANE_FILE_FAULTS

#include <functional>
#include <string>

namespace Engine::FileFaults
{

// The kinds of calls, one per system call a write or a read depends on.
enum class Op
{
    Read,        // opening a file to read it
    Open,        // creating a file to write it
    Write,       // writing bytes
    Fsync,       // flushing a file to disk
    Rename,      // renaming over a file
    FolderFsync, // flushing a folder after a rename
    Remove,      // deleting a file
    Link,        // a second name of a file
    Count
};

const char* OpName(Op op);

// Called before each call of the file layer with its kind and path: 0 lets the call run, an errno fails it with that
// errno (nothing happens on disk). The hook may block, to hold a worker in the middle of a read.
using Hook = std::function<int(Op op, const std::string& path)>;
void SetHook(Hook hook);
// The `n`th call of kind `op` from now on (1 for the next one) fails with `error`; other calls run. Replaces the hook.
void FailNth(Op op, int n, int error);
// Calls of kind `op` seen since the hook was last set (counted also while no hook is set).
int Calls(Op op);
// No hook, counts back to 0.
void Clear();

// What FileSystem asks before a call: 0, or the errno to fail with.
int Check(Op op, const std::string& path);

} // namespace Engine::FileFaults

#endif
