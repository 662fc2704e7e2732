/*
 * Each constructor defined here allocates its own string, even for empty text, because that
 * pointer is the wrapper's identity; the length is counted from the UTF-8 text on every call.
 */
#include "engine/base/StringUtf16.h"

#include "engine/base/Text.h"

namespace Engine
{

StringUtf16::StringUtf16() : m_Text(std::make_shared<const std::string>()) {}

StringUtf16::StringUtf16(std::string text) : m_Text(std::make_shared<const std::string>(std::move(text))) {}

const StringUtf16& StringUtf16::Empty()
{
    static const StringUtf16 empty;
    return empty;
}

int StringUtf16::Length() const
{
    return static_cast<int>(Text::Utf16Length(*m_Text));
}

int32_t StringUtf16::GetHashCode() const
{
    return TextHashCode(*m_Text);
}

} // namespace Engine
