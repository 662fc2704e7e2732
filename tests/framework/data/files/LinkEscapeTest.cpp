// A link inside the persistent data folder that leads out of it: every writer refuses to write, rename or delete
// through it, and the file outside stays as it was.

#include "engine/io/FileSystem.h"
#include "engine/io/WebRequest.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/ScreenCapture.h"
#include "framework/assets/DownloaderTool.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"
#include "framework/data/saves/SaveFile.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

using QBTools::IO;

namespace
{

namespace FS = Engine::FileSystem;

// The links sit inside the data folder and all point at m_Outside, a second temporary folder. A
// writer that follows one of them leaves its trace there, where ExpectOutsideUntouched looks for
// it.
class LinkEscapeTest : public QuorvaneTest::PlayerTest
{
protected:
    LinkEscapeTest()
    {
        m_Victim = m_Outside.Write("victim.txt", "keep");
        // The save case below writes a save called Test in Json mode, so an overwrite of this file
        // would show as changed content and not only as a new name.
        m_Outside.Write("Test.json", "keep");
        // The cases build paths through out and Downloads themselves. The save and log cases pass
        // only a name, so the code under test has to pick the folder.
        for (const char* link : {"out", "Saves", "Logs", "Downloads"})
            std::filesystem::create_symlink(m_Outside.Path(), Data(link));
        // The download must be answered with a 200: a failed request would also report an error,
        // and the case would never get as far as writing the file.
        m_Server.Answer("/file", 200, "downloaded", "text/plain");
        EXPECT_TRUE(m_Server.Start());
    }
    ~LinkEscapeTest() override
    {
        // This body runs before the members are destroyed, so the connections close while m_Server
        // still exists. The resets keep the state of the downloader and the save class from
        // reaching the next test.
        Engine::WebRequest::CloseIdleConnections();
        QBTools::DownloaderTool::ResetForTests();
        QBTools::SaveFile::ResetForTests();
    }

    std::string Data(const std::string& relative) const { return m_DataDir.File(relative); }
    // Every file outside still as it was, and nothing new there.
    void ExpectOutsideUntouched(const std::string& what) const
    {
        // Comparing the whole listing catches a name that was added, removed or changed; the two
        // reads catch new content under an old name. A file that is gone reads as empty text and
        // fails as well.
        EXPECT_EQ(FS::ListDirectory(m_Outside.Path()), (std::vector<std::string>{"Test.json", "victim.txt"})) << what;
        EXPECT_EQ(FS::ReadFile(m_Victim).value_or(""), "keep") << what;
        EXPECT_EQ(FS::ReadFile(m_Outside.File("Test.json")).value_or(""), "keep") << what;
    }

    QuorvaneTest::TempDir m_Outside;
    // The full path that Write returned, used for reading the file back and as the target of the
    // links to a single file.
    std::string m_Victim;
    QuorvaneTest::LoopbackHttpServer m_Server;
};

TEST_F(LinkEscapeTest, EveryWriterRefusesALinkThatLeadsOut)
{
    m_DataDir.Write("inside.txt", "inside");
    // The rows run in order on the same folders, and the checks follow each row, so a failure
    // carries the name of the writer that caused it.
    const struct
    {
        const char* writer;
        std::function<bool()> write; // true when the writer reported success
    } writers[] = {
        {"IO::SaveFile", [&] { return IO::SaveFile(Data("out"), "victim.txt", "lost"); }},
        {"IO::SaveFile into a new folder", [&] { return IO::SaveFile(Data("out/sub"), "x.txt", "lost"); }},
        {"IO::DeleteFile", [&] { return IO::DeleteFile(Data("out/victim.txt")); }},
        {"IO::RenameFile onto it", [&] { return IO::RenameFile(Data("inside.txt"), Data("out/victim.txt")); }},
        {"IO::RenameFile from it", [&] { return IO::RenameFile(Data("out/victim.txt"), Data("taken.txt")); }},
        {"IO::CreateDirectory", [&] { return IO::CreateDirectory(Data("out/sub/file")); }},
        {"IO::CopyFile", [&] { return IO::CopyFile(Data("inside.txt"), Data("out")); }},
        {"IO::CopyDirectory", [&] { return IO::CopyDirectory(Data("."), Data("out/copy"), false); }},
        {"SaveFile",
         [&]
         {
             // Success is read from the dirty flag: SetValue moves A from 1 to 2, and only a save
             // that got written may be clean again after WriteSave.
             auto save = Engine::New<QBTools::SaveFile>("Test", QBTools::SaveFile::EOutputMode::Json, 1);
             save->AddPatternEntry("A", 1);
             save->Initialize();
             save->SetValue("A", 2);
             save->WriteSave();
             return !save->IsDirty();
         }},
        {"ScreenCapture",
         [&]
         {
             // The return value only tells that the capture was queued. One frame has to run
             // before a file could exist, so success also needs shot.png outside.
             const bool queued = Engine::ScreenCapture::CaptureScreenshot("out/shot.png");
             RunFrames(1);
             return queued && FS::Exists(m_Outside.File("shot.png"));
         }},
        {"QBLog::SaveLogs",
         [&]
         {
             // The call gives no result that is used here, so a log file outside is the sign that
             // it wrote through the link.
             QBTools::QBLog::SaveLogs("log.txt", "title");
             return FS::Exists(m_Outside.File("log.txt"));
         }},
        {"DownloaderTool::DownloadFile",
         [&]
         {
             std::string outcome;
             // Both callbacks write to the local outcome, so the frames run until one of them has
             // filled it; an outcome that is still empty means the request has not finished.
             QBTools::DownloaderTool::DownloadFile(
                 m_Server.BaseUrl() + "file", Data("Downloads/victim.txt"), [&] { outcome = "done"; },
                 [&](const std::string& error) { outcome = "error: " + error; });
             EXPECT_TRUE(QuorvaneTest::RunFramesUntil(*m_Player, [&] { return !outcome.empty(); }));
             // The download reports to its caller, not to the log.
             if (outcome != "done") Engine::Console::Log(outcome);
             return outcome == "done";
         }},
    };
    for (const auto& w : writers)
    {
        // Without this the refusal logged for an earlier row would satisfy the check for this one.
        m_Log.Clear();
        EXPECT_FALSE(w.write()) << w.writer;
        EXPECT_TRUE(m_Log.Contains("leads outside")) << w.writer << ": the refusal says why";
        ExpectOutsideUntouched(w.writer);
    }
    // This file was the source for a rename and a copy. A rename that gave up its source before
    // the target was refused would leave it missing here.
    EXPECT_EQ(FS::ReadFile(Data("inside.txt")).value_or(""), "inside");
}

// A link at the file's own place is replaced (or removed), never written through.
TEST_F(LinkEscapeTest, ALinkInPlaceOfTheFileIsReplacedNotFollowed)
{
    // Here the link is the file's own name, and the folder that holds it is the data folder
    // itself, so the write is allowed.
    std::filesystem::create_symlink(m_Victim, Data("linked.txt"));
    EXPECT_TRUE(IO::SaveFile(m_DataDir.Path(), "linked.txt", "new"));
    // A write through the link would have left the link standing and put the new text into the
    // victim.
    EXPECT_FALSE(FS::IsLink(Data("linked.txt")));
    std::filesystem::create_symlink(m_Victim, Data("doomed.txt"));
    EXPECT_TRUE(IO::DeleteFile(Data("doomed.txt")));
    ExpectOutsideUntouched("a link at the file's place");
}

// CopyDirectory follows no link out of its source and never enters its own destination, however linked.
TEST_F(LinkEscapeTest, CopyDirectoryStaysInsideItsSource)
{
    m_DataDir.Write("src/a.txt", "A");
    m_DataDir.Write("src/sub/b.txt", "B");
    std::filesystem::create_symlink(m_Outside.Path(), Data("src/leak"));            // out of the source
    std::filesystem::create_symlink(m_Victim, Data("src/leak.txt"));                // a file out of the source
    std::filesystem::create_symlink(Data("src"), Data("src/sub/loop"));             // back to an ancestor
    std::filesystem::create_symlink(Data("src/sub/b.txt"), Data("src/b-link.txt")); // inside: copied
    // Skipped links do not fail the copy: it still returns true, and the log tells what was left
    // out.
    ASSERT_TRUE(IO::CopyDirectory(Data("src"), Data("dst"), true));
    EXPECT_EQ(FS::ReadFile(Data("dst/sub/b.txt")).value_or(""), "B");
    EXPECT_EQ(FS::ReadFile(Data("dst/b-link.txt")).value_or(""), "B");
    EXPECT_FALSE(FS::Exists(Data("dst/leak")));
    EXPECT_FALSE(FS::Exists(Data("dst/leak.txt")));
    // Following loop would bring src's own sub folder in below it, and then again at each further
    // level.
    EXPECT_FALSE(FS::Exists(Data("dst/sub/loop/sub")));
    EXPECT_TRUE(m_Log.Contains("it links outside the copied folder"));

    // The destination is the source, reached through a link: refused before anything is copied.
    std::filesystem::create_symlink(Data("src"), Data("alias"));
    // As text, alias/inner does not begin with the path of src. Only once alias is resolved does
    // it turn out to be src/inner, inside the source.
    EXPECT_FALSE(IO::CopyDirectory(Data("src"), Data("alias/inner"), true));
    EXPECT_TRUE(m_Log.Contains("lies inside the copied folder"));
    // A copy that entered its own output would have nested inner within inner.
    EXPECT_FALSE(FS::Exists(Data("src/inner/inner")));
}

} // namespace
