#include "engine/base/TableArena.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QB_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QB_POISON(p, n) ((void)(p), (void)(n))
#define QB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine
{

namespace
{

// Before every block: the arena it came from, none for a heap block. 16 bytes, so blocks stay 16-byte aligned.
struct alignas(16) Header
{
    TableArena* arena;
};
static_assert(sizeof(Header) == 16);

constexpr size_t kAlign = 16;
constexpr size_t kMinChunk = size_t{4} << 10;
constexpr size_t kMaxChunk = size_t{4} << 20;

size_t RoundUp(size_t bytes)
{
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

thread_local TableArena::Scope* t_Scope = nullptr;
std::atomic<size_t> g_LiveChunks{0};

// Chunks of arenas that went, kept for the next reads so that reading a save again asks the heap for nothing.
constexpr size_t kSpareBytes = size_t{1} << 20;
struct SpareChunks
{
    std::mutex lock;
    std::vector<std::pair<void*, size_t>> chunks;
    size_t bytes = 0;
};
// Never destroyed: tables held by other statics may go after it at exit.
SpareChunks& Spares()
{
    static SpareChunks* spares = new SpareChunks;
    return *spares;
}

// The smallest spare chunk of `size` bytes or more, unless even that one is four times too large (a small read
// would hold it all); else a new one. Its size goes into `size`.
void* TakeChunk(size_t& size)
{
    SpareChunks& spares = Spares();
    {
        const std::lock_guard<std::mutex> guard(spares.lock);
        auto best = spares.chunks.end();
        for (auto it = spares.chunks.begin(); it != spares.chunks.end(); ++it)
            if (it->second >= size && (best == spares.chunks.end() || it->second < best->second))
                best = it;
        if (best != spares.chunks.end() && best->second / 4 <= size)
        {
            void* chunk = best->first;
            size = best->second;
            spares.bytes -= size;
            spares.chunks.erase(best);
            return chunk;
        }
    }
    return ::operator new(size);
}

void GiveChunk(void* chunk, size_t size)
{
    SpareChunks& spares = Spares();
    {
        const std::lock_guard<std::mutex> guard(spares.lock);
        if (spares.bytes + size <= kSpareBytes)
        {
            QB_POISON(chunk, size);
            spares.chunks.emplace_back(chunk, size);
            spares.bytes += size;
            return;
        }
    }
    QB_UNPOISON(chunk, size);
    ::operator delete(chunk);
}

} // namespace

// The frees this thread has counted for one arena and not yet taken off its live count. They are taken off when
// the thread frees a block of another arena or of the heap, when they are all the arena has left, and when the
// thread ends. Trivially destructible, so it stays usable while the rest of the thread's storage is torn down.
struct PendingFrees
{
    TableArena* arena = nullptr;
    int64_t count = 0;
    // The thread's end has flushed the batch: later frees (from other thread storage going) are taken off at once.
    bool ended = false;

    void Flush() noexcept
    {
        if (arena && count > 0) arena->Release(count);
        arena = nullptr;
        count = 0;
    }
    void Add(TableArena* of) noexcept;
};

namespace
{

thread_local PendingFrees t_Frees;

struct FlushAtThreadEnd
{
    bool armed = false;
    ~FlushAtThreadEnd()
    {
        t_Frees.Flush();
        t_Frees.ended = true;
    }
};
thread_local FlushAtThreadEnd t_FlushAtEnd;

} // namespace

void PendingFrees::Add(TableArena* of) noexcept
{
    if (of != arena)
    {
        Flush();
        arena = of;
        t_FlushAtEnd.armed = true; // registers the flush at this thread's end
    }
    ++count;
    // Nobody else holds a block of it: no other thread can be counting frees for it either.
    if (ended || count == of->m_Live.load(std::memory_order_acquire)) Flush();
}

TableArena::Scope::Scope(size_t expectedBytes) : m_Expected(expectedBytes), m_Outer(t_Scope)
{
    t_Scope = this;
}

TableArena::Scope::~Scope()
{
    t_Scope = m_Outer;
    if (m_Arena) m_Arena->Close();
}

void TableArena::Close() noexcept
{
    // Frees of this thread still pending for the arena may be all that is left of it.
    const int64_t pending = t_Frees.arena == this ? t_Frees.count : 0;
    if (pending > 0)
    {
        t_Frees.arena = nullptr;
        t_Frees.count = 0;
    }
    Release(c_Open - m_Allocated + pending);
}

TableArena::~TableArena()
{
    while (m_Chunks)
    {
        Chunk* chunk = m_Chunks;
        QB_UNPOISON(chunk, sizeof(Chunk));
        m_Chunks = chunk->previous;
        GiveChunk(chunk, chunk->size);
        g_LiveChunks.fetch_sub(1, std::memory_order_relaxed);
    }
}

void* TableArena::Take(size_t bytes)
{
    if (static_cast<size_t>(m_End - m_Next) < bytes)
    {
        // What is left of the current chunk is given up; chunks grow so that a large read takes few of them.
        size_t size = std::max(m_NextChunk, bytes + RoundUp(sizeof(Chunk)));
        m_NextChunk = std::min(m_NextChunk * 2, kMaxChunk);
        auto* chunk = static_cast<Chunk*>(TakeChunk(size));
        QB_UNPOISON(chunk, sizeof(Chunk));
        g_LiveChunks.fetch_add(1, std::memory_order_relaxed);
        chunk->previous = m_Chunks;
        chunk->size = size;
        m_Chunks = chunk;
        m_Next = reinterpret_cast<char*>(chunk) + RoundUp(sizeof(Chunk));
        m_End = reinterpret_cast<char*>(chunk) + size;
        QB_POISON(m_Next, static_cast<size_t>(m_End - m_Next));
    }
    char* block = m_Next;
    m_Next += bytes;
    QB_UNPOISON(block, bytes);
    return block;
}

void TableArena::Release(int64_t count) noexcept
{
    if (m_Live.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

void* TableArena::Allocate(size_t bytes)
{
    const size_t total = RoundUp(bytes) + sizeof(Header);
    Scope* scope = t_Scope;
    Header* header;
    if (!scope)
    {
        header = static_cast<Header*>(::operator new(total));
        header->arena = nullptr;
        return header + 1;
    }
    if (!scope->m_Arena) scope->m_Arena = new TableArena(std::clamp(RoundUp(scope->m_Expected), kMinChunk, kMaxChunk));
    TableArena* arena = scope->m_Arena;
    header = static_cast<Header*>(arena->Take(total));
    header->arena = arena;
    ++arena->m_Allocated;
    return header + 1;
}

void TableArena::Free(void* block, size_t bytes) noexcept
{
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    TableArena* arena = header->arena;
    if (!arena)
    {
        t_Frees.Flush();
        ::operator delete(header);
        return;
    }
    QB_POISON(header, RoundUp(bytes) + sizeof(Header));
    t_Frees.Add(arena);
}

size_t TableArena::LiveChunkCount()
{
    return g_LiveChunks.load(std::memory_order_relaxed);
}

} // namespace Engine
