#include "engine/runtime/FrameHooks.h"

#include "engine/runtime/Console.h"

#include <algorithm>
#include <vector>

namespace Engine
{

namespace
{
struct Hook
{
    int id;
    FramePhase phase;
    std::function<void()> run;
};

struct HooksState
{
    std::vector<Hook> hooks;
    int nextId = 1;
};

HooksState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static HooksState* state = new HooksState();
    return *state;
}
} // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> hook)
{
    HooksState& s = State();
    s.hooks.push_back(Hook{s.nextId, phase, std::move(hook)});
    return s.nextId++;
}

void FrameHooks::Remove(int id)
{
    std::erase_if(State().hooks, [id](const Hook& h) { return h.id == id; });
}

void FrameHooks::Run(FramePhase phase)
{
    HooksState& s = State();
    for (size_t i = 0; i < s.hooks.size();)
    {
        if (s.hooks[i].phase != phase)
        {
            ++i;
            continue;
        }
        const int id = s.hooks[i].id;
        const std::function<void()> run = s.hooks[i].run; // the hook may remove itself
        try
        {
            run();
        }
        catch (const std::exception& e)
        {
            Console::LogException(e);
        }
        // Hooks may have been removed or added meanwhile. Ids grow along the list, so the next hook to run is the
        // first with a larger id, wherever the removals moved it.
        i = std::min(i, s.hooks.size());
        while (i > 0 && s.hooks[i - 1].id > id)
            --i;
        while (i < s.hooks.size() && s.hooks[i].id <= id)
            ++i;
    }
}

void FrameHooks::ResetForTests()
{
    State() = HooksState{};
}

} // namespace Engine
