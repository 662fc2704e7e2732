#pragma once
// Engine::TableArena: one run of memory for the tables and lists that a reader builds in one go.
//
// The storage of tables and lists (their shared blocks, entries, items and key indexes) is taken through
// TableAllocator. While a TableArena::Scope is open on a thread, that storage comes from the scope's arena, by
// bumping a pointer through large chunks; otherwise from the heap. A reader of a stored form opens a scope around
// its read, so a tree of some thousand tables and lists costs a few chunk allocations instead of thousands of heap
// calls, and it lies together in memory.
//
// Every block starts after a header naming its arena (none for a heap block), so it is freed correctly from any
// thread, after the scope has closed, in any order. An arena gives its chunks back when its last block is freed (up
// to 1 MiB of them are kept for the next reads). NOTE: a table kept from a read keeps the memory of the whole read
// until it goes. Freed space inside an arena is not reused.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Engine
{

class TableArena
{
public:
    // Opens an arena for the table storage made on this thread until the scope closes (scopes nest: the inner one
    // is used). `expectedBytes` sizes the first chunk; nothing is allocated until storage is first asked for.
    class Scope
    {
    public:
        explicit Scope(size_t expectedBytes = 0);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        size_t m_Expected;
        TableArena* m_Arena = nullptr;
        Scope* m_Outer;
        friend class TableArena;
    };

    // A block of `bytes` (aligned for any object of up to 16-byte alignment) from the open arena, else the heap.
    static void* Allocate(size_t bytes);
    // Frees a block given by Allocate, of the size asked for.
    static void Free(void* block, size_t bytes) noexcept;

    // Tests only: the chunks held by arenas that are still alive (kept spare chunks are not counted).
    static size_t LiveChunkCount();

private:
    // While the scope is open, the live count stands this much above the blocks in use, so no free can bring it to
    // zero before the scope adds its allocations in.
    static constexpr int64_t c_Open = int64_t{1} << 62;

    explicit TableArena(size_t firstChunk) : m_NextChunk(firstChunk) {}
    ~TableArena();
    void* Take(size_t bytes);
    void Close() noexcept;
    // Takes `count` freed blocks off the live count; the arena goes with the last one.
    void Release(int64_t count) noexcept;
    friend struct PendingFrees;

    struct Chunk
    {
        Chunk* previous;
        size_t size;
    };
    Chunk* m_Chunks = nullptr;
    char* m_Next = nullptr;
    char* m_End = nullptr;
    size_t m_NextChunk;
    // Blocks handed out, counted by the scope's thread alone (no atomic operation per block).
    int64_t m_Allocated = 0;
    // Blocks in use not yet counted as freed (plus c_Open, minus the scope's allocations, while the scope is open).
    // Frees are counted in batches per thread (PendingFrees), so a tree going away costs few atomic operations.
    std::atomic<int64_t> m_Live{c_Open};
};

// The allocator of table and list storage (see TableArena). Stateless: every instance is interchangeable.
template <class T>
struct TableAllocator
{
    static_assert(alignof(T) <= 16, "table storage is aligned to 16 bytes");
    using value_type = T;

    TableAllocator() noexcept = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TableArena::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { TableArena::Free(p, n * sizeof(T)); }

    friend bool operator==(const TableAllocator&, const TableAllocator&) noexcept { return true; }
};

} // namespace Engine
