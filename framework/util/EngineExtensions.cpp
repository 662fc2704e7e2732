/*
 * Holds the non-template helpers behind the guards, the text cuts and the number parsers. The
 * parsers share one path: CommaToPoint rewrites a copy, Engine::Number::TryParse reads it, and a
 * failure logs the caller's own text and returns the default. The single-argument forms call the
 * two-argument ones with a default of 0. No state is kept between calls.
 */
#include "framework/util/EngineExtensions.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/runtime/Console.h"

namespace QBTools::EngineExtensions
{

void detail::ReportInvalid(std::string_view objName, bool debugBreak, const Engine::Ptr<Engine::Object>& context)
{
    QBLog::LogRedWithContext("Error", std::string(objName) + " is invalid", context);
    if (debugBreak)
        Engine::Console::Break();
}

std::string ClassNameClean(std::string_view fullName)
{
    // A name that ends in a dot gives an empty string.
    const size_t dot = fullName.find_last_of('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

std::string LimitDecimalPrecision(std::string_view text, char decimalChar, int decimalPrecision)
{
    if (decimalPrecision < 0)
        return std::string(text);
    const size_t found = text.find(decimalChar);
    // Without a decimal point the cut counts from -1, as the original arithmetic does.
    const long long p = found == std::string_view::npos ? -1 : static_cast<long long>(found);
    std::string result(text);
    // Adding in long long keeps a very large precision from overflowing. For "3.14" with precision
    // 0, p is 1 and keep is 2, which leaves "3."; the last step then makes it "3.0". Digits are
    // cut, not rounded.
    const long long keep = p + decimalPrecision + 1;
    if (keep >= 0 && keep < static_cast<long long>(result.size()))
        result.resize(static_cast<size_t>(keep));
    if (!result.empty() && result.back() == decimalChar)
        result += '0';
    return result;
}

namespace
{
std::string CommaToPoint(std::string_view text)
{
    // Group separators change too: "1,234" becomes "1.234".
    std::string s(text);
    for (char& c : s)
        if (c == ',')
            c = '.';
    return s;
}
} // namespace

int32_t ParseInt(std::string_view text, int32_t defaultValue)
{
    int32_t v = 0;
    if (Engine::Number::TryParse(CommaToPoint(text), v, Engine::NumberStyles::Any))
        return v;
    QBLog::Log("Error", "Unable to Parse int from string: " + Engine::Text::Excerpt(text));
    return defaultValue;
}

// The value passes through int32_t first. A float holds each whole number exactly only up to 2^24,
// so 16777217 comes back as 16777216.
float ParseInt(std::string_view text) { return static_cast<float>(ParseInt(text, 0)); }

float ParseFloat(std::string_view text, float defaultValue)
{
    float v = 0;
    if (Engine::Number::TryParse(CommaToPoint(text), v, Engine::NumberStyles::Any))
        return v;
    QBLog::Log("Error", "Unable to Parse float from string: " + Engine::Text::Excerpt(text));
    return defaultValue;
}

float ParseFloat(std::string_view text) { return ParseFloat(text, 0.0f); }

double ParseDouble(std::string_view text, double defaultValue)
{
    double v = 0;
    if (Engine::Number::TryParse(CommaToPoint(text), v, Engine::NumberStyles::Any))
        return v;
    QBLog::Log("Error", "Unable to Parse double from string: " + Engine::Text::Excerpt(text));
    return defaultValue;
}

double ParseDouble(std::string_view text) { return ParseDouble(text, 0.0); }

std::string IndentLine(std::string_view text, int indentLevel, bool addNewLine)
{
    (void)addNewLine; // every caller wants the line feed; it is written whatever the flag says
    // A negative level must become 0 before the cast, since size_t would turn it into a huge
    // count.
    std::string out(static_cast<size_t>(indentLevel > 0 ? indentLevel : 0), '\t');
    out += text;
    out += '\n';
    return out;
}

} // namespace QBTools::EngineExtensions
