/*
 * Checks the two ways a StringUtf16 compares: by content against plain text, by identity against
 * another wrapper. Its hash comes from the text alone, which lets a Hashtable find a wrapper key
 * by text and a text key by wrapper.
 */
#include "engine/base/StringUtf16.h"

#include "engine/base/Value.h"

#include <gtest/gtest.h>

namespace
{

using Engine::StringUtf16;
using Engine::Value;

TEST(StringUtf16Test, EqualsItsTextAndItselfButNoOtherWrapper)
{
    const StringUtf16 wrapper("Ren\xC3\xA9");
    const StringUtf16 copy = wrapper; // the same wrapper
    const StringUtf16 other("Ren\xC3\xA9");
    EXPECT_TRUE(wrapper == "Ren\xC3\xA9");
    EXPECT_TRUE(wrapper == std::string("Ren\xC3\xA9"));
    EXPECT_FALSE(wrapper == "Rene");
    EXPECT_TRUE(wrapper == copy);
    EXPECT_FALSE(wrapper == other);
    // Keys that compare equal must hash alike, or a lookup by text would miss the wrapper.
    EXPECT_EQ(wrapper.GetHashCode(), Value("Ren\xC3\xA9").GetHashCode());
    EXPECT_EQ(wrapper.GetHashCode(), other.GetHashCode());
    EXPECT_EQ(static_cast<const std::string&>(wrapper), "Ren\xC3\xA9");
}

TEST(StringUtf16Test, TablesFindAWrapperByItselfOrByItsText)
{
    const StringUtf16 key("id");
    Engine::Hashtable byWrapper;
    byWrapper.Set(key, 1);
    EXPECT_EQ(byWrapper.Get(key), Value(1));
    EXPECT_EQ(byWrapper.Get("id"), Value(1));
    // A second wrapper has the same hash but is not equal, so it is not found.
    EXPECT_FALSE(byWrapper.ContainsKey(StringUtf16("id")));

    Engine::Hashtable byText;
    byText.Set("id", 2);
    EXPECT_EQ(byText.Get(key), Value(2));
    EXPECT_THROW(byText.Add(key, 3), Engine::ArgumentException); // the same key as "id"
}

TEST(StringUtf16Test, LengthCountsUtf16UnitsAndEmptyIsOneSharedWrapper)
{
    EXPECT_EQ(StringUtf16("abc").Length(), 3);
    EXPECT_EQ(StringUtf16("\xC3\xA9").Length(), 1);          // one unit, two UTF-8 bytes
    EXPECT_EQ(StringUtf16("a\xF0\x9F\x98\x80").Length(), 3); // a surrogate pair counts two
    EXPECT_EQ(StringUtf16().Length(), 0);
    EXPECT_EQ(StringUtf16::Empty().Value(), "");
    EXPECT_TRUE(StringUtf16::Empty() == StringUtf16::Empty());
    // The default constructor makes a wrapper of its own, not the shared one.
    EXPECT_FALSE(StringUtf16() == StringUtf16::Empty());
}

} // namespace
