#pragma once
// A text that binary forms store as UTF-16 instead of ASCII. The text itself is UTF-8 like every other string.

#include <string>

namespace Engine
{

struct StringUtf16
{
    std::string Text;

    StringUtf16() = default;
    explicit StringUtf16(std::string text) : Text(std::move(text)) {}
    const std::string& ToString() const { return Text; }
    friend bool operator==(const StringUtf16& a, const StringUtf16& b) { return a.Text == b.Text; }
};

} // namespace Engine
