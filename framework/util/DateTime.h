#pragma once
// DateTime: a calendar date and time counted in ticks of 100 ns since 0001-01-01 00:00:00, with the kind of clock it
// was read from (unspecified, UTC or local), as the managed runtime has it. Differences subtract the clock readings
// and ignore the kinds. Every value lies in 0001-01-01 to 9999-12-31 23:59:59.9999999.

#include "engine/base/Enum.h"

#include <cstdint>
#include <optional>

namespace QBTools
{

QB_ENUM(DateTimeKind, int, Unspecified = 0, Utc = 1, Local = 2)

// A length of time in ticks of 100 ns.
struct TimeSpan
{
    int64_t ticks = 0;

    double TotalSeconds() const { return static_cast<double>(ticks) / 1e7; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / 1e4; }
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

class DateTime
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks outside the range are clamped to it.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // The date and time of the parts, or nullopt for a part out of its range (month 13, February 30...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    int64_t Ticks() const { return m_Ticks; }
    DateTimeKind Kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // Ticks added (kind kept); nullopt when the result leaves the range.
    std::optional<DateTime> AddTicks(int64_t ticks) const;
    // A local reading of this instant: a UTC or unspecified reading shifted by the device's offset from UTC at that
    // instant; a local reading unchanged.
    DateTime ToLocalTime() const;

    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.m_Ticks - b.m_Ticks}; }
    // Same clock reading (the kinds are not compared, as the runtime does).
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.m_Ticks == b.m_Ticks; }
    friend bool operator<(const DateTime& a, const DateTime& b) { return a.m_Ticks < b.m_Ticks; }

private:
    void Civil(int& year, int& month, int& day) const;

    int64_t m_Ticks = 0;
    DateTimeKind m_Kind = DateTimeKind::Unspecified;
};

} // namespace QBTools
