#pragma once
// What every fuzz target shares: a quiet console, a fresh persistent data folder, registered types, and the check
// that stops the run when an invariant of a reader breaks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace QuorvaneFuzz
{

// Once per process: mutes the console (unless QUORVANE_FUZZ_VERBOSE is set), points the persistent data folder at a new
// temporary folder in memory (see TemporaryFolder), registers the engine and framework types.
void Setup();

// A new folder for the files a target writes, in a memory file system when there is one (/dev/shm): its flushes cost
// nothing, so targets that save files run as fast as the others.
std::string TemporaryFolder(const char* name);

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Stops the run (the fuzzer records the input) when `condition` is false.
inline void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

} // namespace QuorvaneFuzz
