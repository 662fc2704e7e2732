/*
 * Forwards static draws and seed calls to one QBLehmer held in a function-local state and built by
 * the first call that needs it. Callers therefore advance one common sequence. Saved seeds live in
 * the same state, and popping writes the newest one back into that generator.
 */
#include "framework/util/Lehmer.h"

#include "framework/core/QBLog.h"

#include <memory>
#include <vector>

namespace QBTools
{

namespace
{
struct LehmerState
{
    std::shared_ptr<QBLehmer> instance;
    std::vector<uint32_t> seedStack;
};

LehmerState& State()
{
    static LehmerState state;
    return state;
}
} // namespace

QBLehmer& Lehmer::Instance()
{
    LehmerState& s = State();
    if (!s.instance) s.instance = std::make_shared<QBLehmer>();
    return *s.instance;
}

int32_t Lehmer::IntValue()
{
    return Instance().IntValue();
}
float Lehmer::FloatValue()
{
    return Instance().FloatValue();
}
int32_t Lehmer::Range(int32_t min, int32_t max)
{
    return Instance().Range(min, max);
}
float Lehmer::Range(float min, float max)
{
    return Instance().Range(min, max);
}
int32_t Lehmer::Seed()
{
    return Instance().Seed();
}
void Lehmer::SetSeed(int32_t seed)
{
    Instance().SetSeed(seed);
}

void Lehmer::PushSeed()
{
    State().seedStack.push_back(Instance().SeedAsUint());
}

void Lehmer::PopStack()
{
    LehmerState& s = State();
    if (s.seedStack.empty())
    {
        QBLog::Log("Error", "Lehmer.PopSeed() failed - The seed stack is empty!");
        return;
    }
    Instance().SetSeedAsUint(s.seedStack.back());
    s.seedStack.pop_back();
}

int Lehmer::StackCount()
{
    return static_cast<int>(State().seedStack.size());
}

void Lehmer::ResetForTests()
{
    // Drops the generator together with the saved seeds, so a reference kept from Instance() is
    // dead afterwards and the next use builds a new one.
    State() = LehmerState{};
}

} // namespace QBTools
