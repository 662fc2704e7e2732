/*
 * Turns calendar parts into a count of 100 ns ticks and back. FromParts checks the parts and goes
 * through DaysFromCivil; Year, Month and Day return through Civil and CivilFromDays, while the
 * time of day comes from plain division of the ticks. The constructor clamps, so a stored count is
 * never negative and those divisions need no floor handling. The calendar helpers count days from
 * 1970, and c_UnixEpochDays shifts between the two origins.
 */
#include "framework/util/DateTime.h"

#include <ctime>

namespace QBTools
{

namespace
{
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t c_UnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years run from March here, so a leap day comes last and shifts no later month; January and
    // February belong to the year before. For 0001-01-01, y becomes 0, doy 306 and the result
    // -719162, which c_UnixEpochDays brings to day 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // The corrections take out the leap days before the division by 365. The last one keeps the
    // final day of a 400-year era, doe 146096, in year 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int c_Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : c_Days[month - 1];
}

int64_t Clamp(int64_t ticks)
{
    if (ticks < 0) return 0;
    return ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}
} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_Ticks(Clamp(ticks)), m_Kind(kind) {}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind)
{
    // The month test must stand before DaysInMonth, which uses month - 1 as an array index
    // unchecked.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) + c_UnixEpochDays;
    const int64_t seconds = days * 86'400 + hour * 3'600 + minute * 60 + second;
    return DateTime(seconds * TicksPerSecond + millisecond * TicksPerMillisecond, kind);
}

void DateTime::Civil(int& year, int& month, int& day) const
{
    CivilFromDays(m_Ticks / TicksPerDay - c_UnixEpochDays, year, month, day);
}

int DateTime::Year() const
{
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::Hour() const
{
    return static_cast<int>(m_Ticks / (3'600 * TicksPerSecond) % 24);
}
int DateTime::Minute() const
{
    return static_cast<int>(m_Ticks / (60 * TicksPerSecond) % 60);
}
int DateTime::Second() const
{
    return static_cast<int>(m_Ticks / TicksPerSecond % 60);
}
int DateTime::Millisecond() const
{
    return static_cast<int>(m_Ticks / TicksPerMillisecond % 1000);
}

// Reports a result out of range, where the constructor would clamp it.
std::optional<DateTime> DateTime::AddTicks(int64_t ticks) const
{
    // Both operands lie within about +-2^62 here, so the sum cannot overflow before the range test.
    if (ticks > MaxTicks || ticks < -MaxTicks) return std::nullopt;
    const int64_t sum = m_Ticks + ticks;
    if (sum < 0 || sum > MaxTicks) return std::nullopt;
    return DateTime(sum, m_Kind);
}

DateTime DateTime::ToLocalTime() const
{
    if (m_Kind == DateTimeKind::Local) return *this;
    const std::time_t unixSeconds = static_cast<std::time_t>(m_Ticks / TicksPerSecond - c_UnixEpochDays * 86'400);
    std::tm local{};
    if (::localtime_r(&unixSeconds, &local) == nullptr) return DateTime(m_Ticks, DateTimeKind::Local);
    // The offset goes onto the full tick count, so the fraction of a second dropped for the lookup
    // is kept. An offset of 3600 s adds 36,000,000,000 ticks; near the ends of the range the
    // constructor clamps the sum.
    return DateTime(m_Ticks + static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond, DateTimeKind::Local);
}

} // namespace QBTools
