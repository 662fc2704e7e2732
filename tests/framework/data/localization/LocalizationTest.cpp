/*
 * Checks the loading of XML language tables and the lookup of their texts. A test either writes
 * tables into a temporary content folder and calls UseOwnContent(), or reads the shipped ones;
 * LoadLanguage, or the first request when nothing is loaded yet, fills the texts that
 * GetLocalizedText and Contains answer from. Texts are cleaned while loading, a missing table
 * falls back to English, and an unreadable one leaves the previous texts standing. This state is
 * shared between tests, so the fixture resets it on both sides.
 */
#include "framework/data/localization/Localization.h"

#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using QBTools::Localization;
using EMissing = Localization::EMissingTextBehaviour;

// A language table: "Text" elements with (id, text) attributes, as written in the file (entities and all).
std::string Table(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Ids and texts go in without escaping, which lets cases supply entities, bad references or
    // bytes that are not UTF-8.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
    for (const auto& [id, text] : entries)
        xml += "  <Text Id=\"" + id + "\" Value=\"" + text + "\" />\n";
    return xml + "</Localization>\n";
}

class LocalizationTest : public QuorvaneTest::TestEnvironment
{
protected:
    LocalizationTest()
    {
        // The device language is fixed right after the reset, because the first request for a text
        // or language name loads it.
        Localization::ResetForTests();
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
    }
    ~LocalizationTest() override { Localization::ResetForTests(); }

    // Tables in a content folder of the test's own, in place of the shipped one.
    void UseOwnContent() { Engine::Application::SetContentPath(m_Content.Path()); }
    void WriteTable(const std::string& language, const std::string& xml) const
    {
        m_Content.Write("Resources/Localization/" + language + ".xml", xml);
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(LocalizationTest, CleansTextsAsTheyAreRead)
{
    struct Case
    {
        const char* raw; // attribute value as written in the file
        const char* text;
    };
    // A doubled backslash before n stands for two characters in the file, which become one line
    // break. C2 A0 is a no-break space: in the "Prix" case it replaces the blank before the colon,
    // the euro sign and the question mark, but not the one after the colon. An en dash becomes a
    // hyphen and, like a written hyphen, is followed by a no-break space. Trimming also removes
    // converted line breaks, so the last case ends up empty.
    const Case cases[] = {
        {"  Hello \\n  World  ", "Hello\nWorld"},
        {"One\xC2\xA7  Two", "One\nTwo"},
        {"Col\\tumn", "Col\tumn"},
        {"Bonjour !", "Bonjour\xC2\xA0!"},
        {"Prix : 5 \xE2\x82\xAC ?", "Prix\xC2\xA0: 5\xC2\xA0\xE2\x82\xAC\xC2\xA0?"},
        {"\xC2\xAB Salut \xC2\xBB", "\xC2\xAB\xC2\xA0Salut\xC2\xA0\xC2\xBB"},
        {"- mot", "-\xC2\xA0mot"},
        {"50 % , ok", "50 % , ok"},
        {"Wait\xE2\x80\xA6", "Wait..."},
        {"\xE2\x80\x9CQuote\xE2\x80\x9D \xE2\x80\x93 it\xE2\x80\x99s", "\"Quote\" -\xC2\xA0it's"},
        {"a   b", "a   b"},
        {"end\\", "end\\"},
        {"&lt;b&gt; &amp; &#233;&#x20AC;&quot;&apos;", "<b> & \xC3\xA9\xE2\x82\xAC\"'"},
        {"\t \\n", ""},
    };
    UseOwnContent();
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < std::size(cases); ++i)
        entries.emplace_back("T" + std::to_string(i), cases[i].raw);
    WriteTable("English", Table(entries));

    ASSERT_TRUE(Localization::LoadLanguage("English"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Localization::GetLocalizedText("T" + std::to_string(i)), cases[i].text) << cases[i].raw;

    // Collapsing blanks applies to later loads only.
    Localization::SetCleanMultiWhiteSpace(true);
    // Ids are built from positions counted from zero, and T10 is the "a   b" case; a case inserted
    // above it shifts the number and breaks the T10 checks.
    EXPECT_EQ(Localization::GetLocalizedText("T10"), "a   b");
    ASSERT_TRUE(Localization::LoadLanguage("English"));
    EXPECT_EQ(Localization::GetLocalizedText("T10"), "a b");
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(LocalizationTest, MissingTextRules)
{
    UseOwnContent();
    WriteTable("English", Table({{"Known", "Text"}, {"Empty", ""}}));
    struct Case
    {
        EMissing rule;
        const char* id;
        const char* text;
        bool known;
    };
    // The returned bool tells whether the id exists, not whether a text came out: "Empty" is known
    // under KeepEmpty and still gives an empty string.
    const Case cases[] = {
        {EMissing::KeepEmpty, "X", "", false},
        {EMissing::KeepEmpty, "Empty", "", true},
        {EMissing::DisplayKey, "X", "X", false},
        {EMissing::DisplayKey, "Empty", "Empty", true},
        {EMissing::DefaultString, "X", "Missing TextId (X)", false},
        {EMissing::DefaultString, "Empty", "Missing Translation (Empty)", true},
        {EMissing::DefaultString, "Known", "Text", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(Engine::EnumName(c.rule)) + " " + c.id);
        Localization::SetMissingCase(c.rule);
        // Starts with other content, so the lookup has to overwrite it for unknown ids as well.
        std::string text = "stale";
        EXPECT_EQ(Localization::GetLocalizedText(c.id, text), c.known);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(m_Log.Lines().empty()) << "lookups do not log";

    // Unlike a lookup, Contains logs an unknown id by default. DefaultString is still in force
    // from the last case, so the plain form would give "Missing TextId (X)" for X, where the Value
    // form below gives an empty string.
    EXPECT_FALSE(Localization::Contains("X"));
    EXPECT_TRUE(m_Log.Contains("Unknown text ID : X"));
    EXPECT_EQ(Localization::GetLocalizedText(Engine::Value(std::string("X"))), "") << "no rule for the value form";
    EXPECT_EQ(Localization::GetLocalizedText(Engine::Value(std::string("Known"))), "Text");
    m_Log.Clear();
    Localization::SetLogCheckValidity(false);
    EXPECT_FALSE(Localization::Contains("X"));
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(LocalizationTest, EntriesByAttributePositionFirstOneWins)
{
    UseOwnContent();
    // The first attribute is taken as the id and the second as the text, whatever their names:
    // Value="Id1" followed by Id="Text1" gives id Id1 with text Text1. Text elements are found at
    // different depths, and the element name is case-sensitive.
    WriteTable("English", "<Root><Group><Text Value=\"Id1\" Id=\"Text1\"/></Group>"
                          "<Text Id=\"Dup\" Value=\"first\"/><Text Id=\"Dup\" Value=\"second\"/>"
                          "<Text Id=\"Lonely\"/><Other Id=\"NotText\" Value=\"x\"/><text Id=\"lower\" Value=\"x\"/>"
                          "</Root>");
    // The first request loads the device's language, English.
    ASSERT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(Localization::GetLocalizedText("Id1"), "Text1");
    EXPECT_EQ(Localization::GetLocalizedText("Dup"), "first");
    EXPECT_EQ(m_Log.Count("You have entered the same entry twice: Dup"), 1);
    // The one report is for Lonely, which has no second attribute to serve as its text.
    EXPECT_EQ(m_Log.Count("Some elements were not readable due to a Null pointer"), 1);
    EXPECT_FALSE(Localization::Contains("Lonely", false));
    EXPECT_FALSE(Localization::Contains("NotText", false));
    EXPECT_FALSE(Localization::Contains("lower", false));
}

TEST_F(LocalizationTest, ShippedTablesWithEnglishFallback)
{
    // The first request loads the device's language; German has no table, so English stands in under its name.
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::German);
    EXPECT_EQ(Localization::GetLocalizedText("Language"), "English");
    // The requested name is kept even when English texts are in use, so the language name does not
    // tell which table was read.
    EXPECT_EQ(Localization::GetLanguage(), "German");
    EXPECT_EQ(Localization::GetLanguageAsSystemLanguage(), Engine::SystemLanguage::German);

    ASSERT_TRUE(Localization::LoadLanguage(Engine::SystemLanguage::French));
    EXPECT_EQ(Localization::GetLanguage(), "French");
    // The escape in a narrow literal is encoded in the execution character set, so this comparison
    // needs that set to be UTF-8.
    EXPECT_EQ(Localization::GetLocalizedText("Language"), "Fran\u00E7ais");
    EXPECT_EQ(Localization::GetLocalizedText("Hello"), "Bonjour\xC2\xA0!");

    ASSERT_TRUE(Localization::LoadLanguage(Engine::SystemLanguage::Unknown));
    EXPECT_EQ(Localization::GetLanguage(), "Unknown");
    EXPECT_EQ(Localization::GetLocalizedText("Hello"), "Hello!");
    EXPECT_EQ(Localization::GetLanguageAsSystemLanguage(), Engine::SystemLanguage::Unknown);
    ASSERT_TRUE(Localization::LoadLanguage(static_cast<Engine::SystemLanguage>(50)));
    EXPECT_EQ(Localization::GetLanguage(), "50");
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(LocalizationTest, LanguageLoadedEventFollowsEverySuccessfulLoad)
{
    Localization::Instance(); // its first load, English, raises the event too
    int raised = 0;
    Localization::OnLoadLanguage().Add(
        [&]
        {
            ++raised;
            // Listeners see the new texts and name at once.
            EXPECT_EQ(Localization::GetLanguage(), "French");
            EXPECT_EQ(Localization::GetLocalizedText("Language"), "Fran\u00E7ais");
        });
    // The listener runs inside this call, so the count can be checked right after it.
    ASSERT_TRUE(Localization::LoadLanguage("French"));
    EXPECT_EQ(raised, 1);

    // A failed load without fallback changes nothing and stays silent.
    EXPECT_FALSE(Localization::Instance()->LoadLanguage("Klingon", false));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Localization::GetLanguage(), "French");
    EXPECT_EQ(Localization::GetLocalizedText("Hello"), "Bonjour\xC2\xA0!");
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(LocalizationTest, UnreadableTablesKeepTheTextsLoadedBefore)
{
    UseOwnContent();
    WriteTable("English", Table({{"Hello", "Hello"}}));
    WriteTable("French", Table({{"Hello", "Bonjour"}}));
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* why;
    };
    // A table that exists but cannot be read makes the load fail without falling back to English,
    // although an English table is present. The UTF-16 case passes its length because its first
    // zero byte would otherwise end the string. Entities are refused even when a DOCTYPE declares
    // them, and also in text between elements. D800 is half of a surrogate pair and so no
    // character by itself.
    const Case cases[] = {
        {"truncated", "<Localization><Text Id=\"Hello\" Value=\"Hallo\"/><Text Id=\"B", "is not well-formed XML"},
        {"unclosed", "<Localization><Text Id=\"Hello\" Value=\"Hallo\"/>", "is not well-formed XML"},
        {"Latin-1", Table({{"Hello", "Gr\xFC\xDF"}}), "is not UTF-8 text"},
        {"UTF-16 without mark", std::string("<\0T\0/\0>\0", 8), "is not UTF-8 text"},
        {"unknown entity", Table({{"Hello", "&nbsp;Hallo"}}), "holds an unknown entity '&nbsp;'"},
        {"declared entity", "<!DOCTYPE x [<!ENTITY e \"Hallo\">]><x><Text Id=\"Hello\" Value=\"&e;\"/></x>",
         "holds an unknown entity '&e;'"},
        {"bad reference", Table({{"Hello", "&#0;"}}), "holds a bad character reference '&#0;'"},
        {"surrogate reference", Table({{"Hello", "&#xD800;"}}), "holds a bad character reference"},
        {"bare ampersand", Table({{"Hello", "Salt & Pepper"}}), "holds an '&' that starts no reference"},
        {"entity in text", "<x><Text Id=\"Hello\" Value=\"Hallo\"/>&bogus;</x>", "holds an unknown entity"},
        {"empty", "", "is empty"},
        {"no element", "<?xml version=\"1.0\"?>", "is not well-formed XML"},
    };
    // French is loaded before the listener is added, so the count of zero at the end refers to the
    // failed loads alone.
    ASSERT_TRUE(Localization::LoadLanguage("French"));
    int raised = 0;
    Localization::OnLoadLanguage().Add([&] { ++raised; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        WriteTable("German", c.bytes);
        EXPECT_FALSE(Localization::LoadLanguage("German"));
        // The log was cleared for this case, so the error is its own. The size check is fatal
        // because Errors()[0] is read next.
        ASSERT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_THAT(m_Log.Errors()[0],
                    testing::HasSubstr("Localization.LoadLanguage() failed - 'Localization/German' "));
        EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr(c.why));
        EXPECT_EQ(Localization::GetLocalizedText("Hello"), "Bonjour");
        EXPECT_EQ(Localization::GetLanguage(), "French");
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(LocalizationTest, NoTableAtAll)
{
    UseOwnContent();
    // Neither French nor its English fallback has a table here. The failed load still leaves a
    // language name, but no texts.
    EXPECT_FALSE(Localization::LoadLanguage("French"));
    EXPECT_TRUE(m_Log.Contains("Unable to find: French neither English"));
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(Localization::GetLocalizedText("Hello"), "");
    // A language name cannot reach outside the resource folder.
    m_Content.Write("Secret.xml", Table({{"Hello", "secret"}}));
    // Taken from Resources/Localization, this path would lead to the Secret.xml just written, so
    // the load fails because of the name and not for lack of a file.
    EXPECT_FALSE(Localization::LoadLanguage("../../Secret"));
    EXPECT_EQ(Localization::GetLocalizedText("Hello"), "");
}

TEST_F(LocalizationTest, CharsetRuns)
{
    // Consecutive codes are joined into a range: 65, 66 and 67 become 65-67, while 70 stands
    // alone.
    const auto lines = Localization::Instance()->CreateCharsFromCharset({65, 66, 67, 70});
    EXPECT_THAT(lines, testing::ElementsAre("chars=65-67", "chars=70"));

    UseOwnContent();
    WriteTable("English", Table({{"A", "ab"}}));
    WriteTable("French", Table({{"A", "\xE2\x82\xAC"}}));
    // Goes through the tables and gathers their characters. The letters a and b already lie within
    // 1 to 255, so only the euro sign adds to those 255 codes, giving 256. The call also changes
    // the loaded language as a side effect.
    Localization::UpdateCharset();
    const std::set<char16_t>& chars = Localization::Chartable();
    EXPECT_EQ(chars.size(), 256u) << "codes 1 to 255 and the euro sign";
    EXPECT_EQ(chars.count(u'\u20AC'), 1u);
    EXPECT_EQ(Localization::GetLanguage(), "French") << "the last table found stays loaded";
}

} // namespace
