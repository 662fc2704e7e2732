/*
 * Checks which links Application::OpenURL accepts and how it starts the desktop opener for them.
 * The first tests look at the recorded list, where accepted links land, and at the error line that
 * each refused link leaves. DesktopOpenUrlTest puts a script named xdg-open first on PATH and
 * switches to Launch. Test and script then talk through files in one folder: the script writes
 * fds, pid and argv, waits for go, and finally writes end. PATH and the mode belong to the whole
 * process, so the fixture's destructor sets both again.
 */
#include "engine/runtime/Application.h"

#include "engine/io/FileSystem.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

using Engine::Application;
using Engine::OpenURLMode;

// Polls `condition` for up to five seconds.
template <class F>
bool WaitFor(F condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the clock, so one that already holds returns without a sleep.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so callers notice it through their
    // own checks on the text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    // Only parts closed by a separator are returned, which suits text that ends in one:
    // "1\0link\0" gives "1" and "link". A tail without a separator is dropped, and empty text
    // gives no parts.
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text)
        if (c == separator)
            parts.push_back(std::exchange(part, {}));
        else
            part += c;
    return parts;
}

class ApplicationOpenUrlTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(ApplicationOpenUrlTest, OnlyPlainLinksOfTheFourSchemesPass)
{
    struct Case
    {
        std::string url;
        const char* refusal; // nullptr: opened
    };
    // The scheme has to match as a whole but in any case, so HTTPS passes and httpsx does not.
    // Bytes above 0x7f are fine as part of a letter (c3 a9), while c2 85 encodes the control
    // character U+0085. The row with a zero byte gives its length of 22, because the plain literal
    // would end after 20 characters and be an acceptable link.
    const Case cases[] = {
        {"https://quorvane.org/credits", nullptr},
        {"http://quorvane.org", nullptr},
        {"HTTPS://quorvane.org", nullptr},
        {"mailto:a@b?subject=Quorvane&body=", nullptr},
        {"market://details?id=org.quorvane.game", nullptr},
        {"https://quorvane.org/caf\xc3\xa9", nullptr},
        {"", "the link is empty"},
        {"file:///etc/passwd", "only http, https, mailto and market links open"},
        {"javascript:alert(1)", "only http, https, mailto and market links open"},
        {"httpsx://quorvane.org", "only http, https, mailto and market links open"},
        {"quorvane.org", "only http, https, mailto and market links open"},
        {":https", "only http, https, mailto and market links open"},
        {"-https://quorvane.org", "a link may not begin with '-'"},
        {"--help", "a link may not begin with '-'"},
        {"https://quorvane.org/a b", "a link may not hold a blank"},
        {"https://quorvane.org/a\tb", "a link may not hold a control character"},
        {"https://quorvane.org\n--version", "a link may not hold a control character"},
        {std::string("https://quorvane.org\0x", 22), "a link may not hold a control character"},
        {"https://quorvane.org\x7f", "a link may not hold a control character"},
        {"https://quorvane.org\xc2\x85", "a link may not hold a control character"},
    };
    // Starts from what is already recorded, as the list may hold links from before this test.
    std::vector<std::string> opened = Application::OpenedUrls();
    for (const Case& c : cases)
    {
        // Cleared for each link, so the count of one error below belongs to this link alone.
        m_Log.Clear();
        const bool accepted = Application::OpenURL(c.url);
        EXPECT_EQ(accepted, c.refusal == nullptr) << c.url;
        if (c.refusal)
        {
            ASSERT_EQ(m_Log.Errors().size(), 1u) << c.url;
            EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr(c.refusal));
        }
        else
        {
            EXPECT_TRUE(m_Log.Errors().empty()) << c.url;
            opened.push_back(c.url);
        }
    }
    EXPECT_EQ(Application::OpenedUrls(), opened) << "only accepted links are recorded";
}

TEST_F(ApplicationOpenUrlTest, ARefusalLineShowsControlCharactersAsEscapes)
{
    // Written raw, the newline would let the rest of the link pass for a log line of its own, and
    // the escape byte could steer a terminal.
    EXPECT_FALSE(Application::OpenURL("https://x\n[Error] forged\x1b[0m"));
    ASSERT_EQ(m_Log.Errors().size(), 1u);
    EXPECT_THAT(m_Log.Errors()[0], testing::HasSubstr("Application.OpenURL() refused 'https://x\\x0a[Error] forged"
                                                      "\\x1b[0m' - a link may not hold a control character"));
}

// The desktop opener, found first on PATH: a script that records its arguments, its pid and the files it was
// given, then waits for the test's go-ahead (or gives up after a few seconds).
class DesktopOpenUrlTest : public ApplicationOpenUrlTest
{
protected:
    DesktopOpenUrlTest()
    {
        // The script writes its argument count and arguments, each ended by a zero byte, under a
        // temporary name and renames the file last. Once argv exists, it is complete and so are
        // fds and pid. The wait for go lasts 300 rounds of 0.01 s, about 3 seconds, and end tells
        // which way it finished.
        m_Bin.Write("xdg-open", R"(#!/bin/sh
dir=$(dirname "$0")
printf '%s\0' "$#" "$@" > "$dir/argv.tmp"
for fd in /proc/$$/fd/*; do readlink "$fd"; done > "$dir/fds"
echo $$ > "$dir/pid"
mv "$dir/argv.tmp" "$dir/argv"
i=0
while [ ! -e "$dir/go" ] && [ $i -lt 300 ]; do sleep 0.01; i=$((i+1)); done
if [ -e "$dir/go" ]; then echo released > "$dir/end"; else echo timeout > "$dir/end"; fi
)");
        // Without the execute bit the script could not be started from PATH.
        chmod(m_Bin.File("xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        // The old PATH stays behind the new folder, because the script itself needs dirname,
        // readlink, mv and sleep.
        setenv("PATH", (m_Bin.Path() + ":" + m_OldPath).c_str(), 1);
        Application::SetOpenURLMode(OpenURLMode::Launch);
    }
    ~DesktopOpenUrlTest() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        Application::SetOpenURLMode(OpenURLMode::Record);
        // A started opener is let go and waited for before its folder goes.
        if (Engine::FileSystem::Exists(m_Bin.File("argv")))
        {
            m_Bin.Write("go", "");
            WaitFor([&] { return Engine::FileSystem::Exists(m_Bin.File("end")); });
        }
    }

    std::vector<std::string> RecordedArgv() const
    {
        // The macro is EXPECT because ASSERT cannot be used in a function that returns a value.
        // After a timeout the missing file reads as empty and the list has no entries, so the
        // caller's comparison fails too.
        EXPECT_TRUE(WaitFor([&] { return Engine::FileSystem::Exists(m_Bin.File("argv")); }));
        return Split(ReadFile(m_Bin.File("argv")), '\0');
    }

    QuorvaneTest::TempDir m_Bin;
    std::string m_OldPath;
};

TEST_F(DesktopOpenUrlTest, TheOpenerGetsTheLinkAsItsOnlyArgumentWithoutAShell)
{
    // What a shell would run or expand stays text inside the one argument.
    const std::string url = "https://quorvane.org/?q=$(touch${IFS}" + m_Bin.File("pwned") + ");id|`id`&x='\"";
    const size_t recorded = Application::OpenedUrls().size();
    EXPECT_TRUE(Application::OpenURL(url));
    // The first entry is the script's argument count, so a link split in two would show as "2".
    EXPECT_THAT(RecordedArgv(), testing::ElementsAre("1", url));
    EXPECT_EQ(Application::OpenedUrls().size(), recorded) << "Launch mode opens, it does not record";
    // A shell expanding the link would have run touch and created this file. The link spells the
    // gap as ${IFS} because a real blank would be refused before any launch.
    EXPECT_FALSE(Engine::FileSystem::Exists(m_Bin.File("pwned")));
}

TEST_F(DesktopOpenUrlTest, TheFrameNeverWaitsForTheOpenerAndTheOpenerIsReaped)
{
    EXPECT_TRUE(Application::OpenURL("mailto:a@b"));
    // Once the arguments are there the opener is known to be running and waiting for go.
    ASSERT_THAT(RecordedArgv(), testing::ElementsAre("1", "mailto:a@b"));
    // OpenURL returned while the opener still waits for us: it did not wait for the opener.
    m_Bin.Write("go", "");
    ASSERT_TRUE(WaitFor([&] { return Engine::FileSystem::Exists(m_Bin.File("end")); }));
    // "released" and not "timeout" shows that the opener ended because of go, so it was still
    // alive when OpenURL came back.
    EXPECT_EQ(ReadFile(m_Bin.File("end")), "released\n");

    const std::string proc = "/proc/" + Split(ReadFile(m_Bin.File("pid")), '\n').at(0);
    // A finished process keeps its /proc entry until its exit status is collected, so the entry's
    // disappearance is the proof.
    EXPECT_TRUE(WaitFor([&] { return !Engine::FileSystem::Exists(proc); })) << "the finished opener stays a zombie";
}

TEST_F(DesktopOpenUrlTest, TheOpenerInheritsNoFileOfOurs)
{
    const std::string marker = m_Bin.Write("inherited-marker", "");
    const int fd = open(marker.c_str(), O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Application::OpenURL("https://quorvane.org"));
    // Called for its wait alone: when argv appears, the list in fds is complete.
    RecordedArgv();
    close(fd);
    const std::string fds = ReadFile(m_Bin.File("fds"));
    EXPECT_THAT(fds, testing::HasSubstr("/dev/null")) << "standard input";
    EXPECT_THAT(fds, testing::Not(testing::HasSubstr("inherited-marker")));
}

TEST_F(DesktopOpenUrlTest, ARefusedLinkNeverReachesTheOpener)
{
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("-https://quorvane.org"));
    EXPECT_EQ(m_Log.Errors().size(), 2u);
    // An opener that does not start leaves nothing to wait for. An accepted link therefore
    // follows, and the arguments that turn up have to be its own.
    EXPECT_TRUE(Application::OpenURL("https://quorvane.org/after"));
    EXPECT_THAT(RecordedArgv(), testing::ElementsAre("1", "https://quorvane.org/after")) << "the first to run";
}

TEST_F(DesktopOpenUrlTest, AMissingOpenerIsAnErrorLine)
{
    // With no folder to search, starting the opener fails, and OpenURL has to learn of that before
    // it returns. The destructor sets the old PATH again.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(Application::OpenURL("https://quorvane.org"));
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr(
                    "Application.OpenURL() failed - xdg-open did not start: No such file or directory")));
}

} // namespace
