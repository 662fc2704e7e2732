/*
 * Converts the UTF-8 input to UTF-16 once and serves characters, lines and remainders from that
 * copy, so a cursor position is not a byte offset. The reads share one cursor, and each checks it
 * first because Seek stores its argument unchecked.
 */
#include "framework/data/files/Reader.h"

#include "engine/base/Exception.h"
#include "engine/base/Text.h"

namespace QBTools
{

Reader::Reader(std::string_view str)
    : m_Str(Engine::Text::Utf8ToUtf16(str)), m_Length(static_cast<int32_t>(m_Str.size()))
{
}

void Reader::CheckIndex() const
{
    if (m_Idx < 0) throw Engine::ArgumentOutOfRangeException("Index was out of range. Must be non-negative.");
}

int Reader::Peek() const
{
    CheckIndex();
    return m_Idx < m_Length ? static_cast<int>(m_Str[static_cast<size_t>(m_Idx)]) : -1;
}

int Reader::Read()
{
    const int c = Peek();
    if (c >= 0) ++m_Idx;
    return c;
}

std::string Reader::ReadLine()
{
    CheckIndex();
    // An empty line and the end of the text both give an empty string; compare GetSeek with Length
    // to tell them apart.
    if (m_Idx >= m_Length) return {};
    const size_t start = static_cast<size_t>(m_Idx);
    const size_t feed = m_Str.find(u'\n', start);
    if (feed == std::u16string::npos)
    {
        m_Idx = m_Length;
        return Engine::Text::Utf16ToUtf8(std::u16string_view(m_Str).substr(start));
    }
    // For "ab\ncd" from 0, feed is 2, so "ab" is returned and the cursor becomes 3.
    m_Idx = static_cast<int32_t>(feed + 1);
    return Engine::Text::Utf16ToUtf8(std::u16string_view(m_Str).substr(start, feed - start));
}

std::string Reader::NotRead() const
{
    CheckIndex();
    if (m_Idx >= m_Length) return {};
    return Engine::Text::Utf16ToUtf8(std::u16string_view(m_Str).substr(static_cast<size_t>(m_Idx)));
}

std::string Reader::ReadSucceed() const
{
    CheckIndex();
    const size_t end = m_Idx < m_Length ? static_cast<size_t>(m_Idx) : m_Str.size();
    return Engine::Text::Utf16ToUtf8(std::u16string_view(m_Str).substr(0, end));
}

} // namespace QBTools
