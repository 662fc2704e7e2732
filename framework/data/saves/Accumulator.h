#pragma once
// Stats::Accumulator: minimum, maximum, running sum and count of pushed numbers, kept as four plain entries of a
// change-tracked table ("min", "max", "acc" as floats, "ec" as an int), so an accumulator travels through every table
// form like any other table. Its own writes use the table's plain store: they change no state and tell no parent.

#include "framework/data/saves/QBHashtable.h"

namespace QBTools::Stats
{

class Accumulator : public QBHashtable
{
public:
    static constexpr const char* c_Min = "min";
    static constexpr const char* c_Max = "max";
    static constexpr const char* c_Accumulation = "acc";
    static constexpr const char* c_EntryCount = "ec";

    // Min the largest float, Max its negative, Accumulation and EntryCount 0; Clean.
    Accumulator();

    float Min() const { return Get(c_Min).As<float>(); }
    void SetMin(float v) const { Set(c_Min, v); }
    float Max() const { return Get(c_Max).As<float>(); }
    void SetMax(float v) const { Set(c_Max, v); }
    float Accumulation() const { return Get(c_Accumulation).As<float>(); }
    void SetAccumulation(float v) const { Set(c_Accumulation, v); }
    int32_t EntryCount() const { return Get(c_EntryCount).As<int32_t>(); }
    void SetEntryCount(int32_t v) const { Set(c_EntryCount, v); }

    // Adds `value` (its magnitude when `absolute`) to the sum and counts it; Min and Max take the signed value.
    void PushValue(float value, bool absolute) const;
    // Adds the other's sum and count and widens Min and Max to the other's.
    void PushAccumulator(const Accumulator& accumulator) const;
    // Accumulation / EntryCount; 0 without entries.
    float GetAverage() const;
    // Where the average lies from Min (0) to Max (1); 0 when they are within 1e-8.
    float GetAverageMu() const;
};

} // namespace QBTools::Stats
