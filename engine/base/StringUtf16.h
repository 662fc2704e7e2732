#pragma once
// Engine::StringUtf16 (QBTools.StringUtf16): a text that the binary forms store as UTF-16 instead of ASCII. The text
// itself is UTF-8 like every other string, and it never changes.
//
// A wrapper is a reference, like a list or a table: a copy of it (and every Value made from it) is the same wrapper;
// only the constructors make a new one. It equals a plain string with the same characters and it equals itself, but
// not another wrapper holding the same text; its hash is its text's hash, so it and its text reach the same table
// entry. (A Value compares a wrapper and a plain string the same way, in either order.)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class StringUtf16
{
public:
    // A new wrapper holding "".
    StringUtf16();
    // A new wrapper holding `text`.
    explicit StringUtf16(std::string text);
    // The one shared wrapper holding "", made on first use.
    static const StringUtf16& Empty();

    // The text; valid as long as any copy of this wrapper lives.
    const std::string& Value() const { return *m_Text; }
    const std::string& ToString() const { return *m_Text; }
    operator const std::string&() const { return *m_Text; }
    // The length in UTF-16 units (a character outside the basic plane counts 2).
    int Length() const;

    // The same wrapper (not merely the same text).
    bool Equals(const StringUtf16& other) const { return m_Text == other.m_Text; }
    // A plain string with the same characters.
    bool Equals(std::string_view text) const { return *m_Text == text; }
    int32_t GetHashCode() const;
    // The identity of this wrapper, shared by its copies.
    const void* Identity() const { return m_Text.get(); }

    friend bool operator==(const StringUtf16& a, const StringUtf16& b) { return a.Equals(b); }
    friend bool operator==(const StringUtf16& a, std::string_view b) { return a.Equals(b); }
    friend bool operator==(const StringUtf16& a, const std::string& b) { return a.Equals(std::string_view(b)); }
    friend bool operator==(const StringUtf16& a, const char* b) { return a.Equals(std::string_view(b)); }

private:
    std::shared_ptr<const std::string> m_Text;
};

// The hash code of a text, as a string Value and a StringUtf16 give it.
int32_t TextHashCode(std::string_view text);

} // namespace Engine
