/*
 * Checks the general helpers of EngineExtensions: validity checks, interface conversion, number
 * parsing, text formatting and adding components. Many of them report through the log, so the
 * tests check both the returned value and the captured lines, including that nothing is logged
 * when all is well. Log checks therefore depend on the order of calls: a test confirms an empty
 * log, or clears it, before the next step.
 */
#include "framework/util/EngineExtensions.h"

#include "engine/runtime/Console.h"
#include "engine/scene/Lifetime.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;

namespace
{

class EngineExtensionsTest : public QuorvaneTest::PlayerTest
{
};

// Does not derive from RefObject, so reaching it from a Plain or Marked pointer needs a check of
// the object's real type.
struct IMarker
{
    virtual ~IMarker() = default;
    virtual void Mark() = 0;
};
class Marked : public Engine::RefObject, public IMarker
{
public:
    void Mark() override {}
};
class Plain : public Engine::RefObject
{
};

TEST_F(EngineExtensionsTest, IsValidLogsTheNameAndAsksForABreak)
{
    // The count is compared as a difference, so breaks asked for earlier do not matter.
    const int breaks = Engine::Console::BreakCount();
    Engine::Ptr<Plain> none;
    EXPECT_FALSE(EngineExtensions::IsValid(none, "Foo.bar"));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre("##### 0.00 - Error - Foo.bar is invalid"));
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 1);

    auto object = Engine::SceneObject::Create("Gone");
    // The pointer still refers to the object after Destroy, which is why IsValid and IsNull can
    // disagree about it below.
    Engine::Destroy(object);
    m_Log.Clear();
    EXPECT_FALSE(EngineExtensions::IsValid(object, "Gone", true, nullptr, false)); // silent
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_FALSE(EngineExtensions::IsNull(object)); // destroyed is not null for IsNull
    EXPECT_TRUE(EngineExtensions::IsValid(Engine::Ptr<Plain>(Engine::New<Plain>()), "ok", false));
    // Neither the silent failure nor the valid object asked for another break.
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 1);
}

TEST_F(EngineExtensionsTest, SafeConvertReportsPointlessAndEmptyUses)
{
    auto marked = Engine::Ptr<Marked>(Engine::New<Marked>());
    auto plain = Engine::Ptr<Plain>(Engine::New<Plain>());
    EXPECT_TRUE(EngineExtensions::SafeConvert<IMarker>(marked));
    // A failed conversion to an interface is an ordinary answer and leaves no log line.
    EXPECT_FALSE(EngineExtensions::SafeConvert<IMarker>(plain));
    EXPECT_TRUE(m_Log.Lines().empty());
    // A class as the target still converts, but is reported because the helper is meant for
    // interfaces.
    EXPECT_TRUE(EngineExtensions::SafeConvert<Marked>(marked));
    EXPECT_TRUE(m_Log.Contains("SafeConvert is uselesswith non-interface type - used here: "));
}

TEST_F(EngineExtensionsTest, ParsesReadCommaAsTheDecimalPoint)
{
    EXPECT_EQ(EngineExtensions::ParseFloat("1,5", 0), 1.5f);
    // The comma is never a thousands separator: this is one, not one thousand.
    EXPECT_EQ(EngineExtensions::ParseFloat("1,000", 0), 1.0f);
    EXPECT_EQ(EngineExtensions::ParseFloat("  -2.5e1 ", 0), -25.0f);
    // Parentheses mark a negative number.
    EXPECT_EQ(EngineExtensions::ParseDouble("(3)", 0), -3.0);
    EXPECT_EQ(EngineExtensions::ParseInt("42", 0), 42);
    EXPECT_EQ(EngineExtensions::ParseInt("7"), 7.0f);
    EXPECT_TRUE(m_Log.Lines().empty());
    // Text that cannot be parsed returns the second argument and logs one error; a fraction counts
    // as unparsable for ParseInt.
    EXPECT_EQ(EngineExtensions::ParseFloat("abc", 2), 2.0f);
    EXPECT_EQ(EngineExtensions::ParseInt("1.5", -1), -1);
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre(testing::HasSubstr("Error - Unable to Parse float from string: abc"),
                                                    testing::HasSubstr("Error - Unable to Parse int from string: 1.5")));
}

TEST_F(EngineExtensionsTest, TextHelpers)
{
    EXPECT_EQ(EngineExtensions::ClassNameClean("A.B.C"), "C");
    EXPECT_EQ(EngineExtensions::ClassNameClean("C"), "C");
    EXPECT_EQ(EngineExtensions::IndentLine("x", 2, true), "\t\tx\n");
    EXPECT_EQ(EngineExtensions::IndentLine("x", 0, false), "x\n");
    struct Case
    {
        const char* text;
        int precision;
        const char* result;
    };
    // Precision 0 still leaves one decimal, a negative precision leaves the text alone, and a bare
    // "2." gains a zero. Text with fewer decimals than allowed is not padded.
    const Case cases[] = {{"3.14159", 2, "3.14"}, {"3.5", 0, "3.0"}, {"3.5", -1, "3.5"},
                          {"12345", 2, "12"},     {"2.", 3, "2.0"},  {"1.25", 5, "1.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(EngineExtensions::LimitDecimalPrecision(c.text, '.', c.precision), c.result) << c.text;
}

TEST_F(EngineExtensionsTest, GetOrAddComponentAddsOnlyOnce)
{
    struct Switch : Engine::Behaviour
    {
    };
    auto object = Engine::SceneObject::Create("Switches");
    auto first = EngineExtensions::GetOrAddComponent<Switch>(object);
    auto second = EngineExtensions::GetOrAddComponent<Switch>(object);
    // Same address: the second call must find the component and not create another.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(object->GetComponents<Switch>().size(), 1u);
}

} // namespace
