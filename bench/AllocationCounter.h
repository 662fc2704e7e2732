#pragma once
// Counting replacements of the global allocation functions, for benchmarks that report the heap allocations made
// inside a timed loop. The replacements are definitions for the whole program: include this header from exactly one
// file of a benchmark executable (each bench/<Name>.cpp is one executable).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace QuorvaneBench
{

inline std::atomic<int64_t> g_Allocations{0};

// Allocations through operator new since the program started; take the difference around the measured code.
inline int64_t AllocationCount()
{
    return g_Allocations.load(std::memory_order_relaxed);
}

} // namespace QuorvaneBench

// Out of line, so the compiler never pairs an inlined free with its own built-in allocation.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    QuorvaneBench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
