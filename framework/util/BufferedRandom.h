#pragma once
// Random bags that draw without repetition: every value added to a bag comes out once per cycle (as many times as
// its occurrence count), and the bag refills itself from its source list when a cycle is used up.
//
//   auto bag = parent->AddQBComponent<IntBufferedRandom>();
//   bag->AddValueRange(0, 4);          // a cycle is a permutation of 0, 1, 2, 3
//   int v = bag->DrawValue();
//
// BufferedRandom<> is the type-independent base (the draw source `Range` and the counts); BufferedRandom<T> holds the
// values, compared with T's ==. A bag is a passive component: it has no frame work and initialises inactive.
// Main thread only.

#include "engine/base/Delegate.h"
#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"
#include "framework/core/QBObject.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace QBTools
{

template <class T = void>
class BufferedRandom;

template <>
class BufferedRandom<void> : public QBObject
{
public:
    // Draws an index in [min, max); replaces the engine's integer random range when set.
    using RangeDlg = Engine::Delegate<int(int min, int max)>;

    const RangeDlg& Range() const { return m_Range; }
    void SetRange(RangeDlg range) { m_Range = std::move(range); }

    // The base initialisation, then the bag turns inactive.
    void Initialize() override
    {
        QBObject::Initialize();
        SetQBActive(false);
    }
    // The base shutdown, then the draw source is cleared.
    void Shutdown() override
    {
        QBObject::Shutdown();
        m_Range = nullptr;
    }

    // Most values a bag's source holds: an occurrence count or a range that would take it past the bound is refused
    // whole, with an "Error" line.
    static constexpr int c_MaxSize = 1 << 24;

    // The source is empty.
    virtual bool IsEmpty() const = 0;
    virtual int SourceCount() const = 0;
    // What is left of the current cycle.
    virtual int CycleCount() const = 0;

protected:
    // Whether `count` more values fit in a source holding `size`; a refusal logs "BufferedRandom.<operation>() failed -
    // a bag holds at most 16777216 values" under "Error".
    static bool Fits(size_t size, int64_t count, const char* operation)
    {
        static_assert(c_MaxSize == 16777216, "the refusal line quotes the bound");
        if (count <= c_MaxSize - static_cast<int64_t>(size)) return true;
        QBLog::Log("Error",
                   std::string("BufferedRandom.") + operation + "() failed - a bag holds at most 16777216 values");
        return false;
    }

    // An index in [0, count) from the draw source. A source that answers outside that range is a misuse.
    int DrawIndex(int count) const
    {
        const int index = m_Range ? m_Range(0, count) : Engine::Random::Range(0, count);
        if (index < 0 || index >= count)
            throw Engine::ArgumentOutOfRangeException("BufferedRandom.Range answered an index outside [0, count)");
        return index;
    }

private:
    RangeDlg m_Range;
};

template <class T>
class BufferedRandom : public BufferedRandom<void>
{
public:
    // Appends `occurrenceCount` copies to the source (nothing for 0 or less) and, when asked, to the current cycle.
    // A count that would take the source past c_MaxSize adds nothing (the cycle never holds more than the source).
    void AddValue(const T& value, int occurrenceCount = 1, bool addToCurrentCycle = false)
    {
        if (occurrenceCount <= 0 || !Fits(m_SourceValues.size(), occurrenceCount, "AddValue")) return;
        for (int i = 0; i < occurrenceCount; ++i)
        {
            m_SourceValues.push_back(value);
            if (addToCurrentCycle) m_CurrentCycle.push_back(value);
        }
    }
    // Removes every element equal to `value` from the current cycle, and from the source when asked.
    void RemoveValue(const T& value, bool removeFromSourceValues = false)
    {
        std::erase(m_CurrentCycle, value);
        if (removeFromSourceValues) std::erase(m_SourceValues, value);
    }
    // Empties the current cycle, and the source when asked.
    void Clear(bool clearSourceValues)
    {
        m_CurrentCycle.clear();
        if (clearSourceValues) m_SourceValues.clear();
    }

    // The next value of the cycle, refilling the cycle from the source (in source order) when it is used up. An empty
    // source logs "BufferedRandom.DrawValue() failed - m_Buffer.Count == 0! You should consider adding valid values
    // first by calling AddValue()" under "Error" and answers T's default value.
    T DrawValue()
    {
        if (m_SourceValues.empty())
        {
            QBLog::Log("Error", "BufferedRandom.DrawValue() failed - m_Buffer.Count == 0! You should consider adding "
                                "valid values first by calling AddValue()");
            return T{};
        }
        if (m_CurrentCycle.empty()) m_CurrentCycle = m_SourceValues;
        const auto index = static_cast<size_t>(DrawIndex(static_cast<int>(m_CurrentCycle.size())));
        T value = std::move(m_CurrentCycle[index]);
        m_CurrentCycle.erase(m_CurrentCycle.begin() + static_cast<std::ptrdiff_t>(index));
        return value;
    }

    bool IsEmpty() const override { return m_SourceValues.empty(); }
    int SourceCount() const override { return static_cast<int>(m_SourceValues.size()); }
    int CycleCount() const override { return static_cast<int>(m_CurrentCycle.size()); }

    // The base reset, then a new cycle starts at the next draw.
    void Reset() override
    {
        QBObject::Reset();
        m_CurrentCycle.clear();
    }
    // The base shutdown, then both lists are emptied.
    void Shutdown() override
    {
        BufferedRandom<void>::Shutdown();
        m_SourceValues.clear();
        m_CurrentCycle.clear();
    }

    // Transient views of the two lists.
    const std::vector<T>& SourceValues() const { return m_SourceValues; }
    const std::vector<T>& CurrentCycle() const { return m_CurrentCycle; }

private:
    // Every value as many times as its occurrence count, in the order added.
    std::vector<T> m_SourceValues;
    // What is left of the current cycle.
    std::vector<T> m_CurrentCycle;
};

} // namespace QBTools
