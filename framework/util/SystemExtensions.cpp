/*
 * Implements the non-template helpers: range tests, narrowing conversions, a checksum and the
 * conversion between date-times and elapsed time. Overloads funnel into one worker where they can,
 * so clamping and its warnings behave alike for each entry point. The date functions without an
 * origin share a single lazily built local epoch, which lets the two directions undo each other to
 * the millisecond.
 */
#include "framework/util/SystemExtensions.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "framework/core/QBLog.h"
#include "framework/data/forms/TypedBinarySerializer.h"

#include <cmath>

namespace QBTools::SystemExtensions
{

// Kept out of the header's templates so that Dequeue and Pop share one throw; they rely on it not
// returning before they touch the first or last element.
void detail::ThrowEmpty(const char* operation)
{
    throw Engine::InvalidOperationException(std::string("SystemExtensions.") + operation + "() - The list is empty");
}

// --- Numbers ---

bool IsBetween(float value, float min, float max)
{
    // Both ends count as inside; a NaN in any argument makes the test false.
    return min <= value && value <= max;
}
bool IsBetween(double value, double min, double max)
{
    return min <= value && value <= max;
}

bool IsBetween(float value, float min, float max, bool exclusive)
{
    // The flag governs both ends at once: 5 in 0 to 5 is inside without it and outside with it.
    return exclusive ? min < value && value < max : IsBetween(value, min, max);
}

bool IsBetween(double value, double min, double max, bool exclusive)
{
    return exclusive ? min < value && value < max : IsBetween(value, min, max);
}

bool IsBetween(float value, float min, float max, bool minExclusive, bool maxExclusive)
{
    // Each end has its own flag, so false and true give the half-open range: 0 is inside 0 to 5, 5
    // is not.
    return (minExclusive ? min < value : min <= value) && (maxExclusive ? value < max : value <= max);
}

bool IsBetween(double value, double min, double max, bool minExclusive, bool maxExclusive)
{
    return (minExclusive ? min < value : min <= value) && (maxExclusive ? value < max : value <= max);
}

bool MoreOrLessEquals(float a, float b, float precision)
{
    // The bound is inclusive: 1.5 and 1.0 with precision 0.5 are equal. A negative precision is
    // never met.
    return Engine::Mathf::Abs(a - b) <= precision;
}
bool MoreOrLessEquals(double a, double b, double precision)
{
    return std::fabs(a - b) <= precision;
}

namespace
{
// 10^decimals, exact up to 10^22; beyond 10^308 it is infinity, so the loop stops there.
double PowerOfTen(int32_t decimals)
{
    double power = 1.0;
    for (int32_t i = 0; i < decimals && i < 400; ++i)
        power *= 10.0;
    return power;
}
} // namespace

int32_t ToInt(float value, int32_t decimals)
{
    // A float has 24 significant bits and 10^9 needs 30, so for 0 to 9 decimals the product is exact in double and
    // a single rounding of it is the rounding of the true value. Rounding to decimals first and then scaling would
    // round twice (0.29 with 2 decimals would give 28).
    const int32_t digits = decimals < 0 ? 0 : decimals;
    const double scaled = static_cast<double>(value) * PowerOfTen(digits);
    // nearbyint follows the current rounding mode, by default ties to even. 0.29f is slightly
    // below 0.29, so it scales to about 28.9999992 and becomes 29, where truncation would give 28.
    return Engine::Number::ToInt32(std::nearbyint(scaled));
}

float ToFloat(int32_t value, int32_t decimals)
{
    // The power is built in double and narrowed once: 29 with 2 decimals is 29 / 100.
    const float divisor = decimals <= 0 ? 1.0f : static_cast<float>(PowerOfTen(decimals));
    return static_cast<float>(value) / divisor;
}

uint8_t ToByte(int32_t value)
{
    if (value < 0)
    {
        QBLog::Log("Warning", "byte underflow - " + Engine::Number::ToString(value));
        return 0;
    }
    // Clamping comes before the cast, which alone would keep the low 8 bits and turn 300 into 44.
    if (value > 255)
    {
        QBLog::Log("Warning", "byte overflow - " + Engine::Number::ToString(value));
        return 255;
    }
    return static_cast<uint8_t>(value);
}

uint8_t ToByte(int16_t value)
{
    // Widening selects the int32_t overload, which does the clamping and logging.
    return ToByte(static_cast<int32_t>(value));
}

int16_t ToShort(int32_t value)
{
    if (value < -32768)
    {
        QBLog::Log("Warning", "short underflow - " + Engine::Number::ToString(value));
        return -32768;
    }
    // 40000 becomes 32767; a bare cast would wrap it to -25536.
    if (value > 32767)
    {
        QBLog::Log("Warning", "short overflow - " + Engine::Number::ToString(value));
        return 32767;
    }
    return static_cast<int16_t>(value);
}

bool ToBool(int32_t value)
{
    return value != 0;
}
bool ToBool(uint8_t value)
{
    return value != 0;
}
int32_t ToInt(bool value)
{
    return value ? 1 : 0;
}
uint8_t ToByte(bool value)
{
    return value ? 1 : 0;
}

int32_t Checksum(const Engine::ArrayList& list)
{
    if (list.IsNull()) return 0;
    // The sum is unsigned because its overflow wraps by definition, while signed overflow is
    // undefined. Bytes 1, 2 and 255 give 258; their order has no influence.
    uint32_t sum = 0;
    for (const uint8_t byte : TypedBinarySerializer::ToBinary(list, true))
        sum += byte;
    return static_cast<int32_t>(sum);
}

// --- Date-times ---

const DateTime& DateOrigine()
{
    // A function-local static is initialised once, even with concurrent first calls. A time zone
    // change later in the run does not move this origin.
    static const DateTime origin = DateTime::FromParts(1970, 1, 1).value_or(DateTime()).ToLocalTime();
    return origin;
}

double TotalSeconds(const DateTime& dateTime)
{
    // The default origin is a local reading, so the date-time passed here should be local as well.
    return TotalSeconds(dateTime, DateOrigine());
}
double TotalSeconds(const DateTime& dateTime, const DateTime& origin)
{
    return (dateTime - origin).TotalSeconds();
}
double TotalMilliseconds(const DateTime& dateTime)
{
    return TotalMilliseconds(dateTime, DateOrigine());
}

double TotalMilliseconds(const DateTime& dateTime, const DateTime& origin)
{
    return (dateTime - origin).TotalMilliseconds();
}

namespace
{
DateTime AddMilliseconds(const DateTime& origin, double milliseconds, const char* operation)
{
    // Half a unit is added away from zero before the fraction is dropped: 1.5 becomes 2.0 and
    // gives 2, -1.5 becomes -2.0 and gives -2.
    const double rounded = milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5);
    const int64_t wholeMilliseconds = Engine::Number::ToInt64(rounded);
    // Beyond about 2^63 ticks the product itself would overflow; such amounts are out of the range anyway.
    constexpr int64_t c_Limit = DateTime::MaxTicks / DateTime::TicksPerMillisecond + 1;
    // The limit keeps the product within MaxTicks in size; AddTicks can still yield no result when
    // origin plus amount leaves the date range, and both cases fall through to the log and the
    // clamp.
    if (wholeMilliseconds < c_Limit && wholeMilliseconds > -c_Limit)
        if (auto result = origin.AddTicks(wholeMilliseconds * DateTime::TicksPerMillisecond)) return *result;
    QBLog::Log("Error", std::string("SystemExtensions.") + operation + "() failed - " +
                            Engine::Number::ToString(milliseconds) + " ms is outside the date range");
    // The sign of the amount picks the end of the range, and the origin's kind is kept.
    return DateTime(wholeMilliseconds < 0 ? 0 : DateTime::MaxTicks, origin.Kind());
}
} // namespace

DateTime ToDateTimeFromSeconds(double seconds)
{
    return ToDateTimeFromSeconds(seconds, DateOrigine());
}

DateTime ToDateTimeFromSeconds(double seconds, const DateTime& origin)
{
    // Scaling comes before rounding, so fractions of a second survive to the millisecond: 2.25 s
    // becomes 2250 ms. The error line therefore reports milliseconds here too.
    return AddMilliseconds(origin, seconds * 1000.0, "ToDateTimeFromSeconds");
}

DateTime ToDateTimeFromMilliseconds(double milliseconds)
{
    return ToDateTimeFromMilliseconds(milliseconds, DateOrigine());
}

DateTime ToDateTimeFromMilliseconds(double milliseconds, const DateTime& origin)
{
    return AddMilliseconds(origin, milliseconds, "ToDateTimeFromMilliseconds");
}

} // namespace QBTools::SystemExtensions
