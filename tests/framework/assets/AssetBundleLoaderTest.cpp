/*
 * Drives the package loader through the static AssetLoader calls, with real package files in a
 * temporary content folder. Each test sets how bytes are read, issues requests, then runs frames
 * until the callbacks have answered. Answers collect in one string, so its length tells how many
 * came and its characters tell which succeeded. The same string shows timing: still empty after a
 * request means the load is under way, grown at once means the loader answered from its record of
 * that package. Fresh loaders are installed where a test must start without such records.
 */
#include "engine/scene/SceneManager.h"
#include "framework/assets/AssetBundleLoader.h"

#include "engine/io/FileSystem.h"
#include "engine/io/WebRequest.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "framework/assets/AssetLoader.h"
#include "framework/assets/AssetLoaderHooks.h"
#include "framework/data/files/IO.h"
#include "game/app/QBPlatform.h"
#include "game/app/TimeProfiler.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace
{

using Engine::Ptr;
using Engine::Value;
using QBTools::AssetBundleLoader;
using QBTools::AssetLoader;
using QBTools::EBundle;
using QBTools::EBundleLoading;
using QBTools::EBundleState;
using testing::HasSubstr;

// Builds the package in memory, so the same bytes can be written to disk or served over HTTP.
// Entries carry full project paths with extensions, while the tests ask for short names such as
// "Texts/Hello". The scene entry is what lets the package name also load a scene.
std::string CommonPackage()
{
    Engine::AssetPackageWriter writer;
    writer.AddAsset("Assets/BundleSources/Common/Texts/Hello.txt", "hello");
    writer.AddAsset("Assets/BundleSources/Common/Texts/Bye.txt", "bye");
    writer.AddScene("Assets/BundleSources/Common/Common.json", R"([{ "name": "Quay" }])");
    return writer.ToBytes();
}

// The constructor points the content path at the temporary folder and fills it before a loader
// exists. "Broken" starts like a package but has no valid body, so it can be opened and must then
// be refused.
class AssetBundleLoaderTest : public QuorvaneTest::PlayerTest
{
protected:
    AssetBundleLoaderTest()
    {
        Engine::Application::SetContentPath(m_Content.Path());
        m_Content.Write("StreamingAssets/Bundles/Common", CommonPackage());
        m_Content.Write("StreamingAssets/Bundles/Broken", "QBPK but nothing after");
        m_Loader = Install();
    }
    // The loading way, the bundles folder and the file hook are set through static calls and do
    // not belong to this object. Both classes are reset so that the next test does not inherit
    // them.
    ~AssetBundleLoaderTest() override
    {
        AssetBundleLoader::ResetForTests();
        QBTools::AssetLoaderHooks::ResetForTests();
    }

    // A fresh loader behind the facade: no package records yet.
    Ptr<AssetBundleLoader> Install()
    {
        // The component joins the facade's container first and then becomes its sub loader, which
        // is what routes the static AssetLoader calls to it. A later call replaces the active
        // loader but leaves m_Loader on the one made by the constructor, so such tests must query
        // the returned pointer.
        const Ptr<AssetLoader> facade = AssetLoader::Instance();
        const Ptr<AssetBundleLoader> loader = facade->ComponentContainer()->AddQBComponent<AssetBundleLoader>(true);
        facade->SetSubAssetLoader(loader);
        return loader;
    }

    // Adds one character per call, so a callback that fires twice shows up as a longer string. It
    // captures the fixture and must not be called after the fixture is gone.
    AssetLoader::LoadCallback Recorder()
    {
        return [this](bool success) { m_Answers += success ? "1" : "0"; };
    }

    // The count is the total length of m_Answers, not the number of further answers, so a test
    // that reuses the string clears it first. Surplus answers also end the wait and are caught by
    // the exact comparison that follows.
    bool RunUntilAnswers(size_t count)
    {
        return QuorvaneTest::RunFramesUntil(*m_Player, [&] { return m_Answers.size() >= count; });
    }

    QuorvaneTest::TempDir m_Content;
    Ptr<AssetBundleLoader> m_Loader;
    std::string m_Answers;
};

TEST_F(AssetBundleLoaderTest, EveryReadingWayLoadsThePackageFile)
{
    // A new loader per pass is essential: with the old one Common would already be loaded, the
    // request would be answered inside the call, and the check for an empty string would fail.
    for (const EBundleLoading loading : {EBundleLoading::WebRequest, EBundleLoading::File, EBundleLoading::Memory})
    {
        SCOPED_TRACE(Engine::EnumName(loading));
        AssetBundleLoader::SetBundleLoading(loading);
        const Ptr<AssetBundleLoader> loader = Install();
        m_Answers.clear();
        AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
        EXPECT_EQ(m_Answers, "") << "the file is read in later frames";
        // The record exists as soon as the request is made, before any bytes have arrived. Its
        // state is what a second request for the same package would meet.
        EXPECT_EQ(loader->GetBundle(Value(EBundle::Common))->State(), EBundleState::Loading);
        ASSERT_TRUE(RunUntilAnswers(1));
        EXPECT_EQ(m_Answers, "1");
        EXPECT_TRUE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));

        const auto hello = AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Hello");
        ASSERT_TRUE(hello);
        EXPECT_EQ(hello->Text(), "hello");
        EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "Texts/Missing"));
        // The log shows the name in lower case although "Texts/Missing" was asked for, so names
        // are lowered before the lookup and letter case does not matter to callers.
        EXPECT_TRUE(m_Log.Contains("CBundle.LoadAsset() failed - Reference: Common - assetName: texts/missing"));

        // Loaded: later requests answer inside the call.
        AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
        EXPECT_EQ(m_Answers, "11");
    }
}

// Two requests name Common three times in all while its load is pending, yet they must share a
// single file read.
TEST_F(AssetBundleLoaderTest, RequestsDuringALoadWaitForItAndTheFileIsReadOnce)
{
    AssetBundleLoader::SetBundleLoading(EBundleLoading::Memory);
    int reads = 0;
    // The hook counts and then passes the call on to the real read, so the load still succeeds. It
    // counts here because the Memory way reads the whole file through this function.
    QBTools::AssetLoaderHooks::LoadFile() = [&reads](std::string_view path, Engine::ByteArray& data)
    {
        ++reads;
        return QBTools::IO::LoadFile(path, data);
    };
    // A joined request gives one answer for its whole list, even when a package is listed twice.
    // With the single request below that makes two answers, not three.
    AssetLoader::LoadAssetPackageAsync(Recorder(), false, std::vector<EBundle>{EBundle::Common, EBundle::Common});
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    ASSERT_TRUE(RunUntilAnswers(2));
    EXPECT_EQ(m_Answers, "11") << "the joined pair, then the single request";
    EXPECT_EQ(reads, 1);
}

// Covers a file that is absent and a file whose content is refused, under different loading ways.
// The failure is kept in the package's record, so a second request is not tried again.
TEST_F(AssetBundleLoaderTest, APackageThatCannotBeReadFailsForGood)
{
    // The line is searched for as part of the log, so the refusal texts can stop before their
    // variable ending.
    struct Case
    {
        EBundleLoading loading;
        std::string package;
        std::string line;
    };
    const std::string folder = Engine::Application::StreamingAssetsPath();
    const std::vector<Case> cases = {
        {EBundleLoading::Memory, "Missing", "Loading file failed.... at URI: " + folder + "/Bundles/Missing"},
        {EBundleLoading::File, "Missing",
         "AssetLoader.GetBundle('Missing') failed - uri: " + folder + "/Bundles/Missing"},
        {EBundleLoading::File, "Broken", "AssetPackageFile: 'Broken' refused - "},
        {EBundleLoading::WebRequest, "Broken", "AssetLoader.GetBundle('Broken') failed - www.error: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        AssetBundleLoader::SetBundleLoading(c.loading);
        // Loader, answers and log all start afresh for each row. Otherwise a "Missing" record that
        // failed in the first row would answer the second row at once, and an old log line could
        // satisfy the new check.
        const Ptr<AssetBundleLoader> loader = Install();
        m_Answers.clear();
        m_Log.Clear();
        AssetLoader::LoadAssetPackageAsync(Value(c.package), Recorder());
        ASSERT_TRUE(RunUntilAnswers(1));
        EXPECT_EQ(m_Answers, "0");
        EXPECT_TRUE(m_Log.Contains(c.line));
        EXPECT_EQ(loader->GetBundle(Value(c.package))->State(), EBundleState::Failed);
        // No frames run after this request, so the second "0" can come only from the stored Failed
        // state.
        AssetLoader::LoadAssetPackageAsync(Value(c.package), Recorder());
        EXPECT_EQ(m_Answers, "00") << "answered inside the call";
    }
}

TEST_F(AssetBundleLoaderTest, PackagesComeThroughAWebServer)
{
    QuorvaneTest::LoopbackHttpServer server;
    // Common is the one path given an answer. "Absent" has none and comes back as 404, which must
    // reach its callback as a plain failure.
    server.Answer("/Bundles/Common", 200, CommonPackage(), "application/octet-stream");
    ASSERT_TRUE(server.Start());
    std::string base = server.BaseUrl();
    // Drops the last character of the base address, because the loader adds "/Bundles/" and the
    // name itself, as the expected log line below shows.
    base.pop_back();
    AssetBundleLoader::SetBundlesFolder(base);

    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    AssetLoader::LoadAssetPackageAsync(Value("Absent"), Recorder());
    ASSERT_TRUE(RunUntilAnswers(2));
    // The two transfers end in either order: one success, one failure.
    std::string answers = m_Answers;
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, "01");
    EXPECT_TRUE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    EXPECT_FALSE(AssetLoader::IsAssetPackageLoaded(Value("Absent")));
    EXPECT_EQ(AssetLoader::LoadAsset<Engine::TextAsset>(Value(EBundle::Common), "texts/bye")->Text(), "bye");
    EXPECT_TRUE(m_Log.Contains("AssetLoader.GetBundle('Absent') failed - www.error: The requested URL returned error: "
                               "404 - uri: " +
                               base + "/Bundles/Absent"));
    // The server is destroyed when the test returns, so connections kept open for reuse are closed
    // while it still exists.
    Engine::WebRequest::CloseIdleConnections();
}

TEST_F(AssetBundleLoaderTest, UnloadingKeepsPersistentPackagesAndRefusesAssetsOfOthers)
{
    AssetBundleLoader::SetBundleLoading(EBundleLoading::File);
    m_Content.Write("StreamingAssets/Bundles/Other", CommonPackage());
    // The last argument marks Common as persistent. "Other" is requested without it, which is the
    // one difference that decides what the unload below removes.
    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder(), true);
    AssetLoader::LoadAssetPackageAsync(Value("Other"), Recorder());
    ASSERT_TRUE(RunUntilAnswers(2));
    const auto hello = AssetLoader::LoadAsset<Engine::TextAsset>(Value("Other"), "Texts/Hello");

    AssetLoader::UnloadAssetPackages(true);
    EXPECT_TRUE(AssetLoader::IsAssetPackageLoaded(Value(EBundle::Common)));
    EXPECT_FALSE(AssetLoader::IsAssetPackageLoaded(Value("Other")));
    EXPECT_FALSE(hello) << "destroyed with its package";
    // Asking for an asset does not bring an unloaded package back. The lookup fails and logs the
    // state, so a caller has to request the package again first.
    EXPECT_FALSE(AssetLoader::LoadAsset<Engine::TextAsset>(Value("Other"), "Texts/Hello"));
    EXPECT_TRUE(m_Log.Contains("AssetLoader.GetBundle('Other') failed - bundle state: Unloaded"));

    EXPECT_THROW(m_Loader->ClearDownloadingHandles(), Engine::NotImplementedException);
    // The package's scene loads by the package name, at the next frame.
    std::string answer;
    // This works after the unload because Common was persistent and is still loaded. The answer
    // arrives with the frame that makes the scene active, not inside the call.
    AssetLoader::LoadSceneAsync(Value(EBundle::Common), false, [&](bool ok) { answer = ok ? "1" : "0"; });
    EXPECT_EQ(answer, "");
    RunFrames(1);
    EXPECT_EQ(answer, "1");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->Name(), "Common");
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->RootCount(), 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->Roots()[0]->Name(), "Quay");
}

// Checks two links between the game layer and the loader: a replaced game file read is used for
// packages, and a finished load leaves a time mark.
TEST_F(AssetBundleLoaderTest, TheGameReadsAndMarksThePackageLoads)
{
    AssetBundleLoader::SetBundleLoading(EBundleLoading::Memory);
    // Taking over the game's file read takes over the loaders' too.
    std::string readPath;
    VUDaza::QBPlatform::s_LoadFile() = [&readPath](std::string_view path, Engine::ByteArray& data)
    {
        readPath = std::string(path);
        return QBTools::IO::LoadFile(path, data);
    };
    // The profiler must be active and its log type enabled before the load starts, or the mark
    // checked below would not be in the log.
    VUDaza::TimeProfiler::ActivateTimeProfiler();
    QBTools::QBLog::EnableLogType("TimeProfiler", true);

    AssetLoader::LoadAssetPackageAsync(Value(EBundle::Common), Recorder());
    ASSERT_TRUE(RunUntilAnswers(1));
    EXPECT_EQ(m_Answers, "1");
    EXPECT_EQ(readPath, Engine::Application::StreamingAssetsPath() + "/Bundles/Common");
    EXPECT_TRUE(m_Log.Contains("TimeProfiler.MarkTime('Bundle') -> '1' - "));
    // The fixture's destructor resets the framework classes but not these two from the game layer,
    // so the test puts them back itself.
    VUDaza::QBPlatform::ResetForTests();
    VUDaza::TimeProfiler::ResetForTests();
}

} // namespace
