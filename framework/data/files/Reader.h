#pragma once
// Reader: a cursor over one text, counted in UTF-16 units. It lives for one parse: made over the whole text, moved
// forward as characters are taken, then dropped. Reads at or past the end answer -1 or an empty text.

#include "framework/core/QBObject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace QBTools
{

class Reader : public QBObject
{
public:
    explicit Reader(std::string_view str);

    // Stores any index; callers keep it within 0..length. A negative index makes the reads throw.
    void Seek(int32_t idx) { m_Idx = idx; }
    int32_t GetSeek() const { return m_Idx; }
    int32_t Length() const { return m_Length; }

    // The UTF-16 unit at the cursor, or -1 at or after the end; the cursor stays.
    int Peek() const;
    // As Peek, and the cursor moves on when a unit was returned.
    int Read();
    // The unread text up to the next line feed, without it; the cursor moves past the line feed. Without a further
    // line feed: the rest, and the cursor goes to the end. A carriage return before the line feed stays in the line.
    std::string ReadLine();
    // The text from the cursor to the end.
    std::string NotRead() const;
    // The text before the cursor (the whole text once the cursor is past the end).
    std::string ReadSucceed() const;

private:
    void CheckIndex() const;

    std::u16string m_Str;
    int32_t m_Length;
    int32_t m_Idx = 0;
};

} // namespace QBTools
