/*
 * Checks what QBLog prints and what it keeps in its trace, a text of limited size that can be
 * saved to a file. A message passes the master switch and the switch of its type, is printed with
 * prefix, time and type, and is added to the trace in a form without the prefix. The tests compare
 * both sides: m_Log for printed lines and LogAsString for the trace. Prefix, switches and trace
 * are static, so they are reset before each test.
 */
#include "framework/core/QBLog.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using QBTools::QBLog;

namespace
{

class QBLogTest : public QuorvaneTest::PlayerTest
{
protected:
    QBLogTest() { QBLog::ResetForTests(); }
};

TEST_F(QBLogTest, PrintsAndTracesLinesInTheFixedForms)
{
    struct Case
    {
        const char* prefix; // nullptr: none set
        const char* type;
        const char* text;
        bool showTime;
        const char* line;  // empty: not printed
        const char* trace; // what enters the trace
    };
    // Time fills five characters, " 0.00" or "XX.XX", so a prefix that ends in a blank is followed
    // by two blanks before 0.00. A text that is empty or starts with a dash, a blank or a line
    // feed is printed in full form but enters the trace without time and type: "-dash" is traced
    // as "-dash\n". The last two rows show types that are not enabled, which leave no mark on
    // either side.
    const Case cases[] = {
        {nullptr, "Error", "x", true, "##### 0.00 - Error - x", " 0.00 - Error - x\n"},
        {nullptr, "Error", "x", false, "#####XX.XX - Error - x", "XX.XX - Error - x\n"},
        {"VUDaza", "Error", "x", true, "VUDaza  0.00 - Error - x", " 0.00 - Error - x\n"},
        {"VUDaza ", "Errors", "x", false, "VUDaza XX.XX - Errors - x", "XX.XX - Errors - x\n"},
        {nullptr, "Error", "-dash", true, "##### 0.00 - Error - -dash", "-dash\n"},
        {nullptr, "Error", " blank", true, "##### 0.00 - Error -  blank", " blank\n"},
        {nullptr, "Error", "\nfeed", true, "##### 0.00 - Error - \nfeed", "\nfeed\n"},
        {nullptr, "Error", "", true, "##### 0.00 - Error - ", "\n"},
        {nullptr, "Debug", "not enabled", true, "", ""},
        {nullptr, "error", "types are case-sensitive", true, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Each row needs a fresh start: the trace would otherwise grow from row to row, and a
        // prefix set by one row would show in the next.
        QBLog::ResetForTests();
        m_Log.Clear();
        if (c.prefix)
            QBLog::SetProjectName(c.prefix);
        // Leaves out the third argument on purpose, so these rows also show that the time is
        // printed by default.
        if (c.showTime)
            QBLog::Log(c.type, c.text);
        else
            QBLog::Log(c.type, c.text, false);
        if (*c.line)
        {
            ASSERT_EQ(m_Log.Lines().size(), 1u);
            EXPECT_EQ(m_Log.Lines()[0].text, c.line);
        }
        else
            EXPECT_TRUE(m_Log.Lines().empty());
        EXPECT_EQ(QBLog::LogAsString(), c.trace);
    }
}

TEST_F(QBLogTest, TimeIsTheGameTimeWithTwoDecimalsAndColoursPickTheLevel)
{
    // 79 frames of 1/64 second give 79 / 64 = 1.234375, exact in binary, which is printed as 1.23.
    RunFrames(79, 1.0f / 64); // 1.234375 s
    QBLog::LogRed("red");
    QBLog::LogYellow("yellow");
    QBLog::Log("plain"); // "Debug" is off until the root enables it
    QBLog::EnableLogType("Debug", true);
    QBLog::Log("plain");
    ASSERT_EQ(m_Log.Lines().size(), 3u);
    EXPECT_EQ(m_Log.Lines()[0].text, "##### 1.23 - Errors - red");
    EXPECT_EQ(m_Log.Lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(m_Log.Lines()[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(m_Log.Lines()[2].text, "##### 1.23 - Debug - plain");
    EXPECT_EQ(m_Log.Lines()[2].level, Engine::LogLevel::Info);
}

TEST_F(QBLogTest, SetProjectNameIgnoresEmptyAndAddsOneBlank)
{
    QBLog::SetProjectName("Game");
    EXPECT_EQ(QBLog::ProjectName(), "Game ");
    QBLog::SetProjectName("");
    EXPECT_EQ(QBLog::ProjectName(), "Game ");
    // The name already ends in a blank and no second one is added, so "Game" and "Other " both end
    // in exactly one.
    QBLog::SetProjectName("Other ");
    EXPECT_EQ(QBLog::ProjectName(), "Other ");
}

TEST_F(QBLogTest, JoinedFormsSkipTheSeparatorAfterTheSkipper)
{
    // Values are joined with " | ", but nothing is put after "id: ", so the label and its value
    // stay together as "id: 4".
    QBLog::LB("Error", "id: ", 4, "ok");
    QBLog::LB("Error", Engine::Value(), 2.5f, true);
    QBLog::LB("Debug", "disabled", 1);
    // An empty list prints no line at all, and neither does the disabled type above it, so four
    // calls leave two lines.
    QBLog::LB("Error", std::vector<Engine::Value>{});
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre("##### 0.00 - Error - id: 4 | ok",
                                                    "##### 0.00 - Error - null | 2.5 | True"));
}

TEST_F(QBLogTest, DumpsNestedCollectionsWithTabs)
{
    Engine::ArrayList inner{2, 3};
    Engine::ArrayList outer{1, inner};
    // Each level adds one tab, and a nested list has its brackets on lines of their own. In a
    // table a simple value follows its key on the same line, while a nested one starts below the
    // key.
    EXPECT_EQ(QBLog::DumpText(Engine::Value(outer)), "[\n\t1\n\t[\n\t\t2\n\t\t3\n\t]\n]\n");
    Engine::Hashtable table{{"a", 1}, {"list", Engine::ArrayList{true}}, {"t", Engine::Hashtable{{"k", "v"}}}};
    EXPECT_EQ(QBLog::DumpText(Engine::Value(table)), "{\n\ta: 1\n\tlist:\n\t[\n\t\tTrue\n\t]\n\tt:\n\t{\n\t\tk: v\n\t}\n}\n");
    // A null list and a null table differ: the list is written as "null" with a line feed, the
    // table as an empty text.
    QBLog::Log("Error", Engine::ArrayList(nullptr));
    QBLog::Log("Error", Engine::Hashtable(nullptr));
    EXPECT_THAT(QBLog::LogAsString(), testing::HasSubstr("null\n"));
    EXPECT_THAT(m_Log.Texts(), testing::ElementsAre("##### 0.00 - Error - null\n", "##### 0.00 - Error - "));
}

TEST_F(QBLogTest, TheTraceKeepsOnlyItsNewestLines)
{
    // Makes each line about 1,020 bytes long, 16 of them for "XX.XX - Error - ", so 6000 lines
    // come to some 6 million bytes and the oldest have to go.
    const std::string chunk(1000, 'x');
    for (int i = 0; i < 6000; ++i)
        QBLog::Log("Error", std::to_string(i) + chunk, false);
    const std::string trace = QBLog::LogAsString();
    EXPECT_LE(trace.size(), QBLog::c_TraceCapacity);
    EXPECT_THAT(trace, testing::EndsWith("XX.XX - Error - 5999" + chunk + "\n"));
    EXPECT_THAT(trace, testing::StartsWith("XX.XX - Error - ")); // whole lines only
    // The number stands between the fixed start and the chunk, so this text matches message 0
    // alone and not 10 or 20.
    EXPECT_EQ(trace.find("XX.XX - Error - 0" + chunk), std::string::npos);
}

TEST_F(QBLogTest, AMessageLargerThanTheTraceKeepsItsNewestPartWholeCharactersOnly)
{
    QBLog::Log("Error", "older line", false);
    // Two-byte characters, then an odd-sized end: the plain cut would fall inside a character.
    std::string message;
    for (size_t i = 0; i < QBLog::c_TraceCapacity / 2; ++i)
        message += "é";
    // With the closing line feed the end is 5 bytes long. A cut that keeps three quarters of the
    // capacity leaves an odd number of bytes for the two-byte characters, so it would split one.
    // Dropping that half gives the size expected below, three quarters less 1.
    message += "END!";
    QBLog::Log("Error", message, false);
    const std::string trace = QBLog::LogAsString();
    EXPECT_EQ(trace.size(), QBLog::c_TraceCapacity * 3 / 4 - 1);
    EXPECT_THAT(trace, testing::StartsWith("é"));
    EXPECT_THAT(trace, testing::EndsWith("éEND!\n"));
}

TEST_F(QBLogTest, SaveLogsWritesTitleAndTraceUnderLogs)
{
    QBLog::Log("Error", "one");
    const std::string text = QBLog::SaveLogs("run.txt", "Title");
    EXPECT_EQ(text, "Title\n 0.00 - Error - one\n");
    const auto file = Engine::FileSystem::ReadFile(Engine::Application::PersistentDataPath() + "/Logs/run.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, text);
    // From the Logs folder this name leads one level up, to the path checked next, where no file
    // may appear.
    QBLog::SaveLogs("../escape.txt", "Title");
    EXPECT_FALSE(Engine::FileSystem::Exists(Engine::Application::PersistentDataPath() + "/escape.txt"));
}

TEST_F(QBLogTest, MasterSwitchStopsPrintingAndTracing)
{
    QBLog::SetIsLog(false);
    // The colour test prints the same kind of message without enabling anything, so here the
    // master switch alone holds it back, from the printed lines and from the trace.
    QBLog::LogRed("hidden");
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(QBLog::LogAsString(), "");
}

} // namespace
