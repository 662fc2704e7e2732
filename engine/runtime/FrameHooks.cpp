#include "engine/runtime/FrameHooks.h"

#include "engine/runtime/Console.h"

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
    static HooksState state;
    return state;
}
} // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> hook)
{
    HooksState& s = State();
    s.hooks.push_back(Hook{s.nextId, phase, std::move(hook)});
    return s.nextId++;
}

void FrameHooks::Remove(int id) { std::erase_if(State().hooks, [id](const Hook& h) { return h.id == id; }); }

void FrameHooks::Run(FramePhase phase)
{
    HooksState& s = State();
    for (size_t i = 0; i < s.hooks.size(); ++i)
    {
        if (s.hooks[i].phase != phase)
            continue;
        const std::function<void()> run = s.hooks[i].run; // the hook may remove itself
        try
        {
            run();
        }
        catch (const std::exception& e)
        {
            Console::LogException(e);
        }
    }
}

void FrameHooks::ResetForTests() { State() = HooksState{}; }

} // namespace Engine
