/*
 * Keeps running statistics in the table's own entries, which the push methods read, combine and
 * write back; they are const because they change the storage behind the handle, not the handle.
 */
#include "framework/data/saves/Accumulator.h"

#include "framework/util/Matht.h"

#include <cmath>
#include <limits>

namespace QBTools::Stats
{

namespace
{
// Names the table as an accumulator in type names and logs.
class AccumulatorData : public QBHashtableData
{
public:
    std::string TypeName() const override { return "QBTools.Stats.Accumulator"; }
};
} // namespace

Accumulator::Accumulator() : QBHashtable(std::make_shared<AccumulatorData>(), nullptr)
{
    // Inverted extremes, so the first pushed value replaces both.
    SetMin(std::numeric_limits<float>::max());
    SetMax(-std::numeric_limits<float>::max());
    SetAccumulation(0.0f);
    SetEntryCount(0);
}

void Accumulator::PushValue(float value, bool absolute) const
{
    SetAccumulation(Accumulation() + (absolute ? std::fabs(value) : value));
    // Adding as unsigned makes the count wrap instead of overflowing, which is undefined for
    // signed integers; GetAverage gives 0 for a wrapped, negative count.
    SetEntryCount(static_cast<int32_t>(static_cast<uint32_t>(EntryCount()) + 1u));
    SetMin(Min() < value ? Min() : value);
    SetMax(value < Max() ? Max() : value);
}

void Accumulator::PushAccumulator(const Accumulator& accumulator) const
{
    SetAccumulation(Accumulation() + accumulator.Accumulation());
    SetEntryCount(
        static_cast<int32_t>(static_cast<uint32_t>(EntryCount()) + static_cast<uint32_t>(accumulator.EntryCount())));
    // An accumulator without entries still has the inverted extremes and so changes neither bound
    // here.
    SetMin(Min() < accumulator.Min() ? Min() : accumulator.Min());
    SetMax(Max() > accumulator.Max() ? Max() : accumulator.Max());
}

float Accumulator::GetAverage() const
{
    const int32_t count = EntryCount();
    return count <= 0 ? 0.0f : Accumulation() / static_cast<float>(count);
}

float Accumulator::GetAverageMu() const
{
    return Matht::GetMu(Min(), Max(), GetAverage(), 1e-8f, 0.0f);
}

} // namespace QBTools::Stats
