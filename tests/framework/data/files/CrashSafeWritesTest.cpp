// Every crash-safe write of the system, failed at each of its steps in turn (the file layer's fault hook: a full disk,
// an I/O error, a refused permission). At each step the old file is intact and still loads, no temporary file is
// left, the failure is reported, and whatever must be saved is still waiting for the next try.

#include "engine/base/Text.h"
#include "engine/io/FileFaults.h"
#include "engine/io/FileSystem.h"
#include "engine/io/WebRequest.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Prefs.h"
#include "engine/runtime/ScreenCapture.h"
#include "framework/assets/DownloaderTool.h"
#include "framework/data/files/IO.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/saves/SaveFile.h"
#include "framework/data/sheets/TBLAsset.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <functional>

#if QUORVANE_FILE_FAULTS

namespace
{

namespace FS = Engine::FileSystem;
using Engine::FileFaults::Op;

// Walk counts and fails just the operations listed here, so a new kind of step in the file layer
// has to be added to be covered.
constexpr Op c_Ops[] = {Op::Open, Op::Write, Op::Fsync, Op::Rename, Op::FolderFsync, Op::Remove, Op::Link};
// Each step is failed once with each error: a writer with 4 steps goes through 12 failing writes.
constexpr int c_Errors[] = {EIO, ENOSPC, EACCES};

// One writer of the system, driven the same way for every step.
struct Writer
{
    const char* name;
    std::string folder;                  // where its file and any temporary file live
    std::function<void()> prepare;       // the old file in place, through the writer itself where it can
    std::function<bool()> write;         // writes the new content: true when it reported success
    std::function<std::string()> loaded; // what the file holds as its reader loads it: "old", "new" or something else
    std::function<bool()> retry;         // the next try, with the disk working again (none: the caller retries)
};

// Holds what the writers need while they are walked: a local server that answers "/new" with the
// text "new", the save and the sheets. Writers() describes the cases and Walk() runs one of them.
class CrashSafeWritesTest : public QuorvaneTest::PlayerTest
{
protected:
    CrashSafeWritesTest()
    {
        m_Server.Answer("/new", 200, "new", "text/plain");
        EXPECT_TRUE(m_Server.Start());
    }
    ~CrashSafeWritesTest() override
    {
        // Comes first, because a test that ended at a failed assertion may leave a fault armed
        // that would hit the cleanup below. The body runs before the members are destroyed, so
        // connections are closed while the server still exists.
        Engine::FileFaults::Clear();
        Engine::WebRequest::CloseIdleConnections();
        QBTools::DownloaderTool::ResetForTests();
        QBTools::SaveFile::ResetForTests();
        Engine::Prefs::ResetForTests();
    }

    std::string Data(const std::string& relative) const { return m_DataDir.File(relative); }
    std::string Read(const std::string& path) const { return FS::ReadFile(path).value_or("<missing>"); }
    // The markers are looked for anywhere in the name, so a temporary name that carries something
    // after its marker is found too.
    static std::vector<std::string> Temporaries(const std::string& folder)
    {
        std::vector<std::string> found;
        for (const std::string& name : FS::ListDirectory(folder))
            if (name.find(".tmp") != std::string::npos || name.find(".part") != std::string::npos ||
                name.find(".backup") != std::string::npos)
                found.push_back(name);
        return found;
    }
    // Failures are reported in two forms: at Error level, or at another level with " - Error - "
    // in the text. The log must be cleared just before the write, or an older line would count.
    bool FailureReported() const
    {
        for (const auto& line : m_Log.Lines())
            if (line.level == Engine::LogLevel::Error || line.text.find(" - Error - ") != std::string::npos)
                return true;
        return false;
    }

    std::vector<Writer> Writers();
    void Walk(const Writer& writer);

    QuorvaneTest::LoopbackHttpServer m_Server;
    // The save and the sheets are members because the lambdas made by Writers() reach them through
    // `this` after that method has returned.
    std::shared_ptr<QBTools::SaveFile> m_Save;
    Engine::Ptr<Lib::Tablora::TBLAsset> m_Sheets;
};

// Each entry wraps one writer in the same few calls, so Walk needs no knowledge of how that writer
// reports success or how its file is read. Writers that hold their data themselves get a retry;
// the others pass nullptr.
std::vector<Writer> CrashSafeWritesTest::Writers()
{
    m_Save = Engine::New<QBTools::SaveFile>("Walk", QBTools::SaveFile::EOutputMode::Json, 1);
    m_Save->AddPatternEntry("A", "old");
    m_Save->Initialize();
    m_Sheets = Lib::Tablora::TBLAsset::FromJson(R"({"_versionId":"v1"})", "Walk");
    // Saving has to reach a real file here; values held in memory would give no file operations to
    // fail.
    Engine::Prefs::SetInMemory(false);
    // Puts the old content in place for writers that have no state of their own. Lambdas that use
    // it capture it by copy, since this local is gone when they run. A failed ASSERT inside a
    // lambda leaves that lambda alone, which is why Walk checks the old content again.
    const auto setText = [this](const std::string& path, const std::string& text)
    {
        FS::CreateDirectories(FS::ParentPath(path));
        ASSERT_TRUE(FS::WriteFileAtomic(path, text));
    };
    return {
        {"SaveFile", Data("Saves"),
         [this]
         {
             m_Save->SetValue("A", "old");
             m_Save->WriteSave();
             ASSERT_FALSE(m_Save->IsDirty());
         },
         [this]
         {
             // The dirty flag carries the result of WriteSave: it clears when the write went
             // through and stays set otherwise. The retry can thus write the same value without
             // setting it again.
             m_Save->SetValue("A", "new");
             m_Save->WriteSave();
             return !m_Save->IsDirty();
         },
         [this]
         {
             const Engine::Hashtable table =
                 QBTools::CollectionSerializer::HashtableFromJson(Read(Data("Saves/Walk.json")));
             return table.IsNull() ? "<unreadable>" : QBTools::SaveFile::ReadValue(table, "A").ToString();
         },
         [this]
         {
             m_Save->WriteSave();
             return !m_Save->IsDirty();
         }},
        {"Prefs", m_DataDir.Path(),
         []
         {
             Engine::Prefs::SetString("k", "old");
             ASSERT_TRUE(Engine::Prefs::Save());
         },
         []
         {
             // The new value stays in Prefs when Save fails, so the retry is simply another Save.
             Engine::Prefs::SetString("k", "new");
             return Engine::Prefs::Save();
         },
         [this]
         {
             // With exceptions turned off, broken JSON gives a discarded value that is not an
             // object, and the result is "<unreadable>" instead of a throw.
             const auto json = nlohmann::json::parse(Read(Data("prefs.json")), nullptr, false);
             return json.is_object() && json.contains("k") ? json["k"].value("string", "") : "<unreadable>";
         },
         [] { return Engine::Prefs::Save(); }},
        {"IO::SaveFile", Data("Files"), [=, this] { setText(Data("Files/f.txt"), "old"); },
         [this] { return QBTools::IO::SaveFile(Data("Files"), "f.txt", "new"); },
         [this] { return Read(Data("Files/f.txt")); }, nullptr},
        {"the sheet cache", Data("TBL"), [this] { ASSERT_TRUE(m_Sheets->SaveData("old")); },
         [this] { return m_Sheets->SaveData("new"); },
         [this] { return Engine::Text::FromUtf16LE(Read(Data("TBL/TBL.bin"))); }, nullptr},
        {"DownloadFile", Data("Downloads"), [=, this] { setText(Data("Downloads/f.txt"), "old"); },
         [this]
         {
             // Stays empty until one of the two callbacks has run, which is what the frame loop
             // waits for.
             std::optional<bool> done;
             QBTools::DownloaderTool::DownloadFile(
                 m_Server.BaseUrl() + "new", Data("Downloads/f.txt"), [&done] { done = true; },
                 [&done](const std::string& error)
                 {
                     // The tool hands its error to the callback; logging it here lets Walk find
                     // the failure in the log as it does for the other writers.
                     Engine::Console::LogError("DownloadFile: " + error);
                     done = false;
                 });
             EXPECT_TRUE(QuorvaneTest::RunFramesUntil(*m_Player, [&done] { return done.has_value(); }));
             return done.value_or(false);
         },
         [this] { return Read(Data("Downloads/f.txt")); }, nullptr},
        {"a screenshot", Data("Shots"), [=, this] { setText(Data("Shots/s.png"), "old"); },
         [this]
         {
             // The capture returns no result and is written while the next frame runs. Success is
             // read from the log instead: no "not written" line, which relies on Walk clearing the
             // log before each failing write.
             Engine::ScreenCapture::CaptureScreenshot("Shots/s.png");
             RunFrames(1);
             return !m_Log.Contains("not written");
         },
         [this]
         {
             const std::string bytes = Read(Data("Shots/s.png"));
             // Picture bytes cannot equal "new", so a file that starts with the PNG signature is
             // reported as such; anything else comes back as it is, including the plain text "old"
             // laid down by the preparation.
             return bytes.compare(0, 4, "\x89PNG") == 0 ? std::string("new") : bytes;
         },
         nullptr},
    };
}

// Runs one good write first to learn which file operations it makes, then repeats the write once
// for every operation and error with just that call failing. This way a writer that gains a step
// is covered without a change here.
void CrashSafeWritesTest::Walk(const Writer& w)
{
    // How many calls of each kind one good write makes.
    Engine::FileFaults::Clear();
    w.prepare();
    // Cleared again so that the operations made by the preparation are not counted as steps of the
    // write.
    Engine::FileFaults::Clear();
    ASSERT_TRUE(w.write()) << w.name;
    ASSERT_EQ(w.loaded(), "new") << w.name;
    std::vector<std::pair<Op, int>> steps;
    // Calls are numbered from 1. One open and two writes, for example, give the steps (Open, 1),
    // (Write, 1) and (Write, 2).
    for (const Op op : c_Ops)
        for (int n = 1; n <= Engine::FileFaults::Calls(op); ++n)
            steps.emplace_back(op, n);
    ASSERT_GE(steps.size(), 4u) << w.name << ": open, write, flush and rename at least";

    for (const auto& [op, n] : steps)
        for (const int error : c_Errors)
        {
            const std::string step = std::string(w.name) + ", " + Engine::FileFaults::OpName(op) + " #" +
                                     std::to_string(n) + " failing with " + std::strerror(error);
            // The order matters: the old file is prepared with no fault armed, the log is emptied
            // so that a report can come from this write alone, and the fault is armed last.
            Engine::FileFaults::Clear();
            w.prepare();
            ASSERT_EQ(w.loaded(), "old") << step;
            m_Log.Clear();
            Engine::FileFaults::FailNth(op, n, error);
            const bool reported = w.write();
            // Disarmed before anything is read back or retried, so the checks see the disk working
            // again.
            Engine::FileFaults::Clear();
            // A link that fails has a fallback (a copy), a removal after success is cleanup: the write may stand.
            if (op != Op::Link && op != Op::Remove)
            {
                EXPECT_FALSE(reported) << step;
            }
            const std::string now = w.loaded();
            if (reported)
            {
                EXPECT_EQ(now, "new") << step;
            }
            else
            {
                // Past the rename the new file is whole in place; only its durability is in doubt.
                if (op == Op::FolderFsync)
                {
                    EXPECT_THAT(now, testing::AnyOf("old", "new")) << step;
                }
                else
                {
                    EXPECT_EQ(now, "old") << step << ": the old file is intact";
                }
                EXPECT_TRUE(FailureReported()) << step;
                if (w.retry)
                {
                    EXPECT_TRUE(w.retry()) << step << ": the next try writes";
                    EXPECT_EQ(w.loaded(), "new") << step;
                }
            }
            const std::vector<std::string> left = Temporaries(w.folder);
            // When the failing call is the removal itself, the temporary file may have to stay;
            // then a report is required in place of an empty folder.
            if (op == Op::Remove && !left.empty())
            {
                EXPECT_TRUE(FailureReported()) << step << ": a leftover is reported";
            }
            else
            {
                EXPECT_THAT(left, testing::IsEmpty()) << step;
            }
            // Leftovers are deleted here so that they are not blamed on the next step.
            for (const std::string& name : left)
                FS::RemoveFile(FS::Join(w.folder, name));
        }
}

TEST_F(CrashSafeWritesTest, EveryStepOfEveryWriteFailsCleanly)
{
    // A fatal assertion in Walk returns from Walk alone, so the remaining writers are still
    // walked.
    for (const Writer& writer : Writers())
        Walk(writer);
}

} // namespace

#endif
