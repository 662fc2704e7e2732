/*
 * Fixes the byte format of BinarySerializer from both sides: the exact bytes a value is written
 * as, and the value and cursor position that reading gives back. The readers take the buffer, a
 * cursor and a target by reference, and move the cursor past what they read, so values written one
 * after another are read back in the same order. Truncated input makes a reader return false with
 * the cursor where it was. A Value picks its form from what it holds, and an object with
 * IBinarySerializer supplies its own bytes.
 */
#include "framework/data/forms/BinarySerializer.h"

#include "engine/runtime/Console.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using QBTools::BinarySerializer;
using Bytes = std::vector<uint8_t>;

namespace
{

// The gap between the members matters: Third is 3 but second in order, so the byte 0x03 shows that
// the number is written and not the position.
QB_ENUM(ESample, int, First = 0, Third = 3)

class BinarySerializerTest : public QuorvaneTest::TestEnvironment
{
};

// A class with bytes of its own: a 16-bit number as two raw bytes.
class Pair16 : public Engine::RefObject, public QBTools::IBinarySerializer
{
public:
    uint16_t value = 0;
    std::vector<uint8_t> SerializeB() const override
    {
        // The high byte comes first: 0x1234 gives 0x12, 0x34.
        return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    }
    bool UnSerializeB(std::span<const uint8_t> buffer, int& idx) override
    {
        // The sign is tested before the cast, because a negative index would turn into a huge
        // unsigned one. With three bytes, index 1 passes (1 + 2 = 3) and index 2 fails, leaving
        // value and idx as they were.
        if (idx < 0 || static_cast<size_t>(idx) + 2 > buffer.size()) return false;
        value = static_cast<uint16_t>(buffer[static_cast<size_t>(idx)] << 8 | buffer[static_cast<size_t>(idx) + 1]);
        // The cursor moves only after a full read, as the caller continues from it.
        idx += 2;
        return true;
    }
};

TEST_F(BinarySerializerTest, CompactIntegersTakeTheirSizeFromTheTopBits)
{
    // The top two bits of the first byte give the form: 00 is one byte with 6 value bits, 01 two
    // bytes with 14, 10 four bytes with 30, and 11 a marker byte followed by four whole bytes. The
    // rows sit on both sides of each limit. For example, 64 no longer fits 6 bits and becomes
    // 0x4000 + 0x40, the bytes 0x40, 0x40.
    const struct
    {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x40, 0x40}},
        {16383, {0x7F, 0xFF}},
        {16384, {0x80, 0x00, 0x40, 0x00}},
        {1073741823, {0xBF, 0xFF, 0xFF, 0xFF}},
        {1073741824, {0xC0, 0x40, 0x00, 0x00, 0x00}},
        {4294967295u, {0xC0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(BinarySerializer::SerializeB(c.value), c.bytes) << c.value;
        int idx = 0;
        // 7 is none of the cases, so a reader that reports success without setting the target is
        // caught.
        uint32_t back = 7;
        ASSERT_TRUE(BinarySerializer::UnSerializeB(c.bytes, idx, back));
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(idx, static_cast<int>(c.bytes.size()));
    }
}

TEST_F(BinarySerializerTest, ValueForms)
{
    const Bytes minusOne = {0xC0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BinarySerializer::SerializeB(int32_t{-1}), minusOne);
    // The short is widened with its sign before it is written. Its own 16 bits alone would be
    // 65535, which fits the four-byte form.
    EXPECT_EQ(BinarySerializer::SerializeB(int16_t{-1}), minusOne);
    // A 64-bit number is two compact integers, the high half first: 1 is 0 and then 1, and -1 is
    // the five-byte form twice, ten bytes in all.
    EXPECT_EQ(BinarySerializer::SerializeB(int64_t{1}), (Bytes{0x00, 0x01}));
    Bytes longMinusOne = minusOne;
    longMinusOne.insert(longMinusOne.end(), minusOne.begin(), minusOne.end());
    EXPECT_EQ(BinarySerializer::SerializeB(int64_t{-1}), longMinusOne);
    EXPECT_EQ(BinarySerializer::SerializeB(true), (Bytes{0x01}));
    // The length in front counts UTF-8 bytes, so this single character has length 2.
    EXPECT_EQ(BinarySerializer::SerializeB("\xC3\xA9"), (Bytes{0x02, 0xC3, 0xA9}));
    EXPECT_EQ(BinarySerializer::SerializeB(""), (Bytes{0x00}));
    // Floats are stored as their four raw bytes, low byte first (1.0 is 0x3F800000), unlike the
    // compact integers, which start with the high byte.
    EXPECT_EQ(BinarySerializer::SerializeB(1.0f), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(BinarySerializer::SerializeB(Engine::Value(ESample::Third)), (Bytes{0x03}));

    int idx = 0;
    int16_t s = 0;
    ASSERT_TRUE(BinarySerializer::UnSerializeB(minusOne, idx, s));
    EXPECT_EQ(s, -1);
    idx = 0;
    int64_t l = 0;
    ASSERT_TRUE(BinarySerializer::UnSerializeB(longMinusOne, idx, l));
    EXPECT_EQ(l, -1);
    EXPECT_EQ(idx, 10);
}

TEST_F(BinarySerializerTest, EveryTypeReadsBackInOrderFromOneBuffer)
{
    Bytes buffer;
    const auto add = [&](const Bytes& b) { buffer.insert(buffer.end(), b.begin(), b.end()); };
    add(BinarySerializer::SerializeB(false));
    add(BinarySerializer::SerializeB(uint8_t{200}));
    add(BinarySerializer::SerializeB(int16_t{-300}));
    add(BinarySerializer::SerializeB(uint16_t{65535}));
    add(BinarySerializer::SerializeB(int32_t{-70000}));
    add(BinarySerializer::SerializeB(uint64_t{0x123456789ABCDEF0ull}));
    add(BinarySerializer::SerializeB(2.5));
    add(BinarySerializer::SerializeB("caf\xC3\xA9"));
    add(BinarySerializer::SerializeB(Engine::Vector2(1, 2)));
    add(BinarySerializer::SerializeB(Engine::Vector3(1, 2, 3)));
    add(BinarySerializer::SerializeB(Engine::Vector4(1, 2, 3, 4)));
    add(BinarySerializer::SerializeB(Engine::Color(0.5f, 0.25f, 1, 0)));

    int idx = 0;
    // This starts as true because false was written; an untouched target would fail the check
    // below.
    bool b = true;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    double d = 0;
    std::string text;
    Engine::Vector2 v2;
    Engine::Vector3 v3;
    Engine::Vector4 v4;
    Engine::Color color;
    // The && chain runs from left to right and stops at the first failure, so the reads follow the
    // order of writing.
    ASSERT_TRUE(BinarySerializer::UnSerializeB(buffer, idx, b) && BinarySerializer::UnSerializeB(buffer, idx, u8) &&
                BinarySerializer::UnSerializeB(buffer, idx, i16) && BinarySerializer::UnSerializeB(buffer, idx, u16) &&
                BinarySerializer::UnSerializeB(buffer, idx, i32) && BinarySerializer::UnSerializeB(buffer, idx, u64) &&
                BinarySerializer::UnSerializeB(buffer, idx, d) && BinarySerializer::UnSerializeB(buffer, idx, text) &&
                BinarySerializer::UnSerializeB(buffer, idx, v2) && BinarySerializer::UnSerializeB(buffer, idx, v3) &&
                BinarySerializer::UnSerializeB(buffer, idx, v4) && BinarySerializer::UnSerializeB(buffer, idx, color));
    // Every byte is used up, so each reader took exactly what its writer produced.
    EXPECT_EQ(idx, static_cast<int>(buffer.size()));
    EXPECT_FALSE(b);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(u64, 0x123456789ABCDEF0ull);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(text, "caf\xC3\xA9");
    EXPECT_EQ(v2, Engine::Vector2(1, 2));
    EXPECT_EQ(v3, Engine::Vector3(1, 2, 3));
    EXPECT_EQ(v4, Engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(color, Engine::Color(0.5f, 0.25f, 1, 0));
}

TEST_F(BinarySerializerTest, RotationKeepsTheRotationThroughItsEulerAngles)
{
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(90, Engine::Vector3::Up());
    const Bytes bytes = BinarySerializer::SerializeB(turn);
    // Twelve bytes are three floats, the Euler angles; the four components would take sixteen.
    ASSERT_EQ(bytes.size(), 12u);
    int idx = 0;
    Engine::Vector3 euler;
    // The same bytes are first read as a plain vector to see the angle itself, then from the start
    // again as a rotation.
    ASSERT_TRUE(BinarySerializer::UnSerializeB(bytes, idx, euler));
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    idx = 0;
    Engine::Quaternion back;
    ASSERT_TRUE(BinarySerializer::UnSerializeB(bytes, idx, back));
    const float dot = back.x * turn.x + back.y * turn.y + back.z * turn.z + back.w * turn.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f); // q and -q are the same rotation
}

TEST_F(BinarySerializerTest, TruncatedInputIsRefusedWithoutMovingTheCursor)
{
    const Bytes fourByteCompact = {0x80, 0x01, 0x02}; // announces four bytes, holds three
    // The length in front claims 4294967295 bytes and one follows. Taken as a signed number it
    // would be -1 and slip past a simple check against the bytes left.
    const Bytes hugeString = {0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'};
    int idx = 0;
    uint32_t u = 9;
    EXPECT_FALSE(BinarySerializer::UnSerializeB(fourByteCompact, idx, u));
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(u, 9u);
    std::string text = "kept";
    EXPECT_FALSE(BinarySerializer::UnSerializeB(hugeString, idx, text));
    EXPECT_EQ(text, "kept");
    double d = 0;
    EXPECT_FALSE(BinarySerializer::UnSerializeB(fourByteCompact, idx, d));
    // The buffer holds three bytes, so 5 lies beyond its end and not just at it.
    idx = 5;
    uint8_t b = 0;
    EXPECT_FALSE(BinarySerializer::UnSerializeB(fourByteCompact, idx, b)); // cursor past the end
    idx = -1;
    EXPECT_FALSE(BinarySerializer::UnSerializeB(fourByteCompact, idx, b));
    // An invalid UTF-8 sequence reads as U+FFFD.
    const Bytes badText = {0x02, 0xC3, 'x'};
    idx = 0;
    ASSERT_TRUE(BinarySerializer::UnSerializeB(badText, idx, text));
    // The stray 0xC3 is replaced alone and the x after it survives, so two bytes of input become
    // four bytes of text.
    EXPECT_EQ(text, "\xEF\xBF\xBDx");
}

TEST_F(BinarySerializerTest, ObjectReaderAndWriterDispatchOnTheValue)
{
    auto own = Engine::New<Pair16>();
    own->value = 0x1234;
    // The object's bytes stand alone, with no length or type in front, so a reader has to know the
    // class beforehand.
    EXPECT_EQ(BinarySerializer::SerializeB(Engine::Value(own)), (Bytes{0x12, 0x34}));
    // Writing a value without a form throws, whereas the failed reads further down return false
    // and log.
    EXPECT_THROW(BinarySerializer::SerializeB(Engine::Value()), Engine::ArgumentNullException);
    EXPECT_THROW(BinarySerializer::SerializeB(Engine::Value(Engine::Hashtable())), Engine::NotImplementedException);

    const Bytes data = {0x05, 0xAB, 0xCD};
    int idx = 0;
    Engine::Value prototype(ESample::First);
    // The value already held selects the reader. It takes one byte here and leaves the cursor at
    // 1, where the object below finds 0xAB, 0xCD.
    ASSERT_TRUE(BinarySerializer::UnSerializeB(data, idx, prototype));
    EXPECT_EQ(prototype, Engine::Value(5)); // a plain int, not the enumeration
    Engine::Value object(std::static_pointer_cast<Engine::RefObject>(Engine::New<Pair16>()));
    ASSERT_TRUE(BinarySerializer::UnSerializeB(data, idx, object));
    EXPECT_EQ(object.As<std::shared_ptr<Pair16>>()->value, 0xABCD);

    // The counter is shared, so only its growth is checked: one break for each of the two refused
    // reads.
    const int breaks = Engine::Console::BreakCount();
    Engine::Value none;
    Engine::Value text("x");
    idx = 0;
    EXPECT_FALSE(BinarySerializer::UnSerializeB(data, idx, none));
    EXPECT_FALSE(BinarySerializer::UnSerializeB(data, idx, text));
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(text, Engine::Value("x"));
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 2);
    EXPECT_TRUE(m_Log.Contains("Errors - Serializer::Unserialized - NullReff Passed by ref"));
    EXPECT_TRUE(m_Log.Contains("Errors - Serializer::Unserialized (object) - System.String is undefined"));

    ESample e = ESample::First;
    idx = 0;
    // A target of the enumeration type keeps its type, unlike the Value above, which became a
    // plain int.
    ASSERT_TRUE(BinarySerializer::UnSerializeB(Bytes{0x03}, idx, e)); // the generic reader
    EXPECT_EQ(e, ESample::Third);
}

} // namespace
