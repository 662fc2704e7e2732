// A writer killed at random moments never leaves a save file that does not load, nor one that mixes two writes.

#include "framework/data/saves/SaveFile.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

using QBTools::SaveFile;

namespace
{

class SaveFileCrashSafetyTest : public QuorvaneTest::TestEnvironment
{
protected:
    static std::shared_ptr<SaveFile> Make()
    {
        auto save = Engine::New<SaveFile>("Crash", SaveFile::EOutputMode::Json, 1);
        save->AddPatternEntry("N", 0);
        save->AddPatternEntry("Text", "");
        return save;
    }
    // A text of write n, long enough that a write takes a while and different for every n.
    static std::string Payload(int n)
    {
        return std::string(16384, static_cast<char>('a' + n % 26)) + std::to_string(n);
    }

    // Writes one new content after another until it is killed.
    [[noreturn]] static void Writer()
    {
        try
        {
            auto save = Make();
            save->Initialize();
            for (int n = save->GetValue<int>("N") + 1;; ++n)
            {
                save->SetValue("N", n);
                save->SetValue("Text", Payload(n));
                save->WriteSave();
            }
        }
        catch (...)
        {
        }
        _exit(1);
    }
};

TEST_F(SaveFileCrashSafetyTest, AKilledWriterLeavesTheOldOrTheNewContent)
{
    Make()->Initialize();
    std::mt19937 random(20240611);
    // A busy machine gets through fewer kills before the deadline; every kill checked still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int last = 0;
    int kills = 0;
    for (; kills < 200 && std::chrono::steady_clock::now() < deadline; ++kills)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Writer();
        // Mostly within the first writes; every tenth writer lives longer, so that writes land even on a busy machine.
        usleep(static_cast<useconds_t>(kills % 10 == 9 ? 60000 : random() % 6000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        m_Log.Clear();
        auto check = Make();
        check->Initialize();
        const int n = check->GetValue<int>("N");
        ASSERT_FALSE(m_Log.Contains("LoadSave() failed")) << "after kill " << kills;
        ASSERT_FALSE(check->IsDirty()) << "after kill " << kills;
        ASSERT_GE(n, last) << "after kill " << kills;
        ASSERT_EQ(check->GetValue<std::string>("Text"), n == 0 ? "" : Payload(n)) << "after kill " << kills;
        last = n;
    }
    EXPECT_GE(kills, 20);
    EXPECT_GT(last, 0); // the writer did get through some writes
}

} // namespace
