// The quorvane executable, run as a user would: the data folder checks at start, and a scene that is not a file.

#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Outcome
{
    int status = -1; // the exit status, or -1 when it had to be killed
    std::string output;
};

// Runs quorvane with `args` and the content folder `content`, for at most 30 seconds.
Outcome Quorvane(const std::vector<std::string>& args, const std::string& content)
{
    const char* binary = QUORVANE_BINARY;
    Outcome run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::setenv("QUORVANE_CONTENT_DIR", content.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(binary)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(binary, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd in{pipeFds[0], POLLIN, 0};
        if (::poll(&in, 1, 100) <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return run;
        }
        ::usleep(10000);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CommandLineTest : public testing::Test
{
protected:
    CommandLineTest() { m_Content.Write("Scenes/Empty.json", R"([ { "name": "Nothing" } ])"); }

    QuorvaneTest::TempDir m_Content;
    QuorvaneTest::TempDir m_Data;
};

TEST_F(CommandLineTest, TheDataFolderIsCheckedAtStart)
{
    const std::string file = m_Data.Write("a file", "x");
    const std::string locked = m_Data.File("locked");
    ::mkdir(locked.c_str(), 0555);
    // Root writes into a read-only folder: a folder that cannot be written even by root stands in for it.
    const std::string unwritable = ::geteuid() == 0 ? "/sys" : locked;
    const struct
    {
        std::string dataDir;
        int status;
        std::string line; // empty: no line about the data folder
    } cases[] = {
        {m_Data.File("new/deeper"), 0, ""},
        {"", 2, "quorvane: --data-dir needs a folder (an empty text names none)"},
        {file, 2, "quorvane: --data-dir '" + file + "' is not a folder"},
        {"/dev/null", 2, "quorvane: --data-dir '/dev/null' is not a folder"},
        {unwritable, 0, "quorvane: warning: the data folder '" + unwritable + "' cannot be written"},
        {"/proc/self/none/x", 0, "quorvane: error: the data folder cannot be made (cannot create folder"},
    };
    for (const auto& c : cases)
    {
        const Outcome run = Quorvane({"--scene", "Empty", "--frames", "1", "--data-dir", c.dataDir}, m_Content.Path());
        EXPECT_EQ(run.status, c.status) << c.dataDir << "\n" << run.output;
        if (c.line.empty())
        {
            EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("data folder"))) << c.dataDir;
        }
        else
        {
            EXPECT_THAT(run.output, testing::HasSubstr(c.line)) << c.dataDir;
            EXPECT_EQ(run.output.find("data folder", run.output.find(c.line) + c.line.size()), std::string::npos)
                << c.dataDir << ": one line";
        }
    }
    EXPECT_TRUE(::access(m_Data.File("new/deeper").c_str(), F_OK) == 0) << "made at start";
    ::chmod(locked.c_str(), 0755);
}

// Opening a FIFO to read it waits for a writer: the scene reader refuses anything but a regular file at once.
TEST_F(CommandLineTest, AFifoNamedAsASceneIsRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(m_Content.File("Scenes/Pipe.json").c_str(), 0644), 0);
    const Outcome run = Quorvane({"--scene", "Pipe", "--frames", "1", "--data-dir", m_Data.Path()}, m_Content.Path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("Pipe"));
}

} // namespace
