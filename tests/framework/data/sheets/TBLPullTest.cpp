/*
 * Pulls sheets from a local HTTP server whose routes each give one kind of reply, such as a good,
 * partial, unreadable or late one. A test starts the tables on one shipped row, pulls, and
 * compares the rows in use, the cache and the log. A successful pull replaces rows and cache and
 * then calls the listeners; a failed one leaves both alone and calls none. Requests are tested by
 * themselves too: how they escape their texts, and how an asynchronous one advances with the
 * frames and ends with its caller.
 */
#include "tests/framework/data/sheets/TBLFixture.h"

#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/forms/JsonHelper.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace TBLTesting;
using Lib::Tablora::TBLFetchRequest;
using QBTools::TBL;
using namespace std::chrono_literals;

namespace
{

// The first key is a range: the part before the "!" names the sheet, while "Keyed" comes without
// one. Numbers arrive as text, so "4" has to end up as the int 4 in Count and "8" as 8 in Value.
const std::string c_Reply = R"({"Rows!A1:B2":[{"Name":"pulled","Count":"4"}],"Keyed":[{"ID":"k","Value":"8"}]})";

// What the server saw of the last request.
struct Seen
{
    // The handlers record on the server's thread and the test reads on its own, so both take this
    // lock.
    std::mutex lock;
    std::string path;
    std::multimap<std::string, std::string> params;

    void Record(const httplib::Request& request)
    {
        const std::lock_guard guard(lock);
        path = request.path;
        // A copy, because the test looks at the parameters after the handler has returned.
        params = {request.params.begin(), request.params.end()};
    }
};

class TBLPullTest : public TBLTestBase
{
protected:
    TBLPullTest()
    {
        // Short time-outs, so the silent server costs a second or two.
        TBLFetchRequest::SetTimeouts(500ms, 1500ms);
        m_Server.Handle("/good/getSheets",
                        [this](const httplib::Request& request, httplib::Response& response)
                        {
                            m_Seen.Record(request);
                            response.set_content(c_Reply, "application/json");
                        });
        m_Server.Answer("/empty/getSheets", 200, "{}");
        // Leaves the sheet "Rows" out.
        m_Server.Answer("/keyed/getSheets", 200, R"({"Keyed":[{"ID":"pulled","Value":"9"}]})");
        // Names the sheet "Rows" but gives it no rows.
        m_Server.Answer("/rowless/getSheets", 200, R"({"Rows":[],"Keyed":[{"ID":"pulled","Value":"9"}]})");
        // Numbers are not rows, so this sheet has no valid one.
        m_Server.Answer("/invalid/getSheets", 200, R"({"Rows":[1,2]})");
        m_Server.Answer("/error/getSheets", 200, R"({"error":"Exceeded quota"})");
        m_Server.Answer("/garbage/getSheets", 200, "<html>Service unavailable</html>", "text/html");
        // The body is the good one, so the status alone must make the pull fail.
        m_Server.Answer("/failing/getSheets", 500, c_Reply);
        m_Server.Handle("/silent/getSheets",
                        [this](const httplib::Request&, httplib::Response& response)
                        {
                            // Up to 1000 waits of 10 ms, about ten seconds and far beyond the
                            // 1.5-second time-out. Watching Running lets the handler end early
                            // when the server stops, so the teardown does not have to wait for it.
                            for (int i = 0; i < 1000 && m_Server.Running(); ++i)
                                std::this_thread::sleep_for(10ms);
                            response.set_content(c_Reply, "application/json");
                        });
        m_Server.Handle("/good/getData",
                        [this](const httplib::Request& request, httplib::Response& response)
                        {
                            m_Seen.Record(request);
                            response.set_content(R"({"Rows":[]})", "application/json");
                        });
        // ASSERT cannot be used in a constructor, so a failed start is reported with EXPECT.
        EXPECT_TRUE(m_Server.Start());
    }

    // Starts the game's tables on the shipped row "shipped", pulling from `serverUrl`.
    void StartWith(const std::string& serverUrl)
    {
        // Reset discards the time-outs set in the constructor, so they are set again. The asset
        // must be in place before the sheet is read below.
        Reset();
        TBLFetchRequest::SetTimeouts(500ms, 1500ms);
        WriteAsset({{"Rows", {{{"Name", "shipped"}}}}}, "v1", serverUrl);
        // This read loads the shipped tables, so the pull has rows to replace or to keep.
        ASSERT_EQ(SheetNames(), std::vector<std::string>{"shipped"});
    }
    // BaseUrl ends with a slash, so the route is simply appended. A route may end with a slash or
    // not.
    void StartOn(const std::string& route) { StartWith(m_Server.BaseUrl() + route); }

    // Declared first, so it outlives the server's thread, whose handlers record into it.
    Seen m_Seen;
    QuorvaneTest::LoopbackHttpServer m_Server;
};

TEST_F(TBLPullTest, AGoodReplyRefreshesRowClassesBeforeOtherListeners)
{
    StartOn("good");
    const std::string shippedCache = CachedJson();
    std::vector<std::string> calls;
    // Registered first but called second: the true given with the next listener puts that one in
    // front.
    TBL::RegisterOnPullSuccess(TBL::PullSuccessDlg(&calls, [&calls] { calls.push_back("listener"); }), false);
    // Reads a sheet inside the callback, which shows that the pulled rows are in use by the time
    // listeners run.
    TBL::RegisterOnPullSuccess(TBL::PullSuccessDlg(&m_Seen, [&calls] { calls.push_back("rows " + SheetNames()[0]); }),
                               true);

    ASSERT_TRUE(TBL::PullData());
    EXPECT_EQ(calls, (std::vector<std::string>{"rows pulled", "listener"}));
    EXPECT_EQ(TBL::GetSheet<TestRowTBL>("Rows")[0]->Count, 4);
    EXPECT_EQ(TBL::GetSheet<KeyedTBL>("Keyed")[0]->Value, 8);
    {
        // The block ends the lock early; the handler needs it to record a request.
        const std::lock_guard guard(m_Seen.lock);
        EXPECT_EQ(m_Seen.path, "/good/getSheets");
        EXPECT_THAT(m_Seen.params,
                    testing::UnorderedElementsAre(testing::Pair("spreadsheetId", "sheet id"),
                                                  testing::Pair("requestData", "Rows:Rows,Keyed:Columns")));
    }

    // The indented reply is cached, the version stays; the next start uses the pulled tables.
    EXPECT_NE(CachedJson(), shippedCache);
    EXPECT_EQ(CachedJson(), Lib::Tablora::JsonHelper::FormatJson(c_Reply));
    EXPECT_EQ(ReadCache("Version.bin"), "v1");
    // The asset still says "shipped", so "pulled" can come from nowhere but the cache.
    Reset();
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"pulled"});
}

// A reply is taken sheet by sheet: a sheet it lacks, or holds without one valid row, keeps the rows in use, and the
// cache keeps that sheet too, so the next start reads the same tables.
TEST_F(TBLPullTest, AReplyOfSomeSheetsKeepsTheOthers)
{
    for (const char* route : {"keyed", "rowless"})
    {
        StartOn(route);
        m_Log.Clear();
        // One usable sheet is enough for the pull to count as a success.
        ASSERT_TRUE(TBL::PullData()) << route;
        EXPECT_EQ(SheetNames(), std::vector<std::string>{"shipped"}) << route;
        ASSERT_EQ(TBL::GetSheet<KeyedTBL>("Keyed").size(), 1u) << route;
        EXPECT_EQ(TBL::GetSheet<KeyedTBL>("Keyed")[0]->Value, 9) << route;
        // A sheet that is absent from the reply is passed over silently; one that is present
        // without valid rows is logged. So the line is expected for "rowless" alone.
        EXPECT_EQ(m_Log.Contains("The sheet 'Rows' holds no valid row"), std::string(route) == "rowless") << route;
        Reset();
        EXPECT_EQ(SheetNames(), std::vector<std::string>{"shipped"}) << route << ": after a restart";
        ASSERT_EQ(TBL::GetSheet<KeyedTBL>("Keyed").size(), 1u) << route;
        EXPECT_EQ(TBL::GetSheet<KeyedTBL>("Keyed")[0]->ID, "pulled") << route << ": after a restart";
    }
}

TEST_F(TBLPullTest, AFailedPullKeepsRowsAndCache)
{
    // The expected line shows which step gave up: the transfer, the reading of the JSON, or the
    // search for usable sheets. The "error/" reply arrives with status 200 and is valid JSON, so
    // it fails at the last of these.
    const struct
    {
        std::string route;
        std::string line;
    } cases[] = {
        {"empty/", "[TBLAsset] PullData : The reply holds none of the sheets to read"},
        {"invalid/", "[TBLAsset] PullData : The sheet 'Rows' holds no valid row; the one in use is kept"},
        {"error/", "[TBLAsset] PullData : The reply holds none of the sheets to read"},
        {"garbage/", "[TBLSerializerDefaultLit] Deserialize : Cannot read the sheet data"},
        {"failing/", "[TBLFetchRequestSync] FetchSheet : Server returned 'HTTP 500'"},
        {"silent/", "timed out"},
        {"unused port", "[TBLFetchRequestSync] FetchSheet : Server returned '"},
    };
    for (const auto& c : cases)
    {
        // Nothing listens on this port, so the connection itself fails.
        if (c.route == "unused port")
            StartWith("http://127.0.0.1:" + std::to_string(QuorvaneTest::LoopbackHttpServer::UnusedPort()));
        else
            StartOn(c.route);
        // Cleared after the start, so the lines found below come from the pull.
        m_Log.Clear();
        const std::string cache = CachedJson();
        // Holding the row itself lets the later comparison show that the same object is still in
        // use, not an equal one read anew.
        const Engine::Ptr<TestRowTBL> before = TBL::GetSheet<TestRowTBL>("Rows")[0];
        int calls = 0;
        TBL::RegisterOnPullSuccess(TBL::PullSuccessDlg(&calls, [&calls] { ++calls; }), true);

        EXPECT_FALSE(TBL::PullData()) << c.route;
        EXPECT_TRUE(m_Log.Contains(c.line)) << c.route;
        EXPECT_TRUE(m_Log.Contains("TBLManager.PullData() failed")) << c.route;
        EXPECT_EQ(calls, 0) << c.route;
        ASSERT_EQ(TBL::GetSheet<TestRowTBL>("Rows").size(), 1u) << c.route;
        EXPECT_EQ(TBL::GetSheet<TestRowTBL>("Rows")[0], before) << c.route;
        EXPECT_EQ(CachedJson(), cache) << c.route;
    }
}

TEST_F(TBLPullTest, RequestTextsAreEscaped)
{
    // Unescaped, the "&" and "=" in the id would begin another parameter. "id&x=1 y" therefore
    // becomes id%26x%3D1%20y, and the colon in the request data becomes %3A.
    const auto request = TBLFetchRequest::Create(m_Server.BaseUrl() + "good", "id&x=1 y", "A B:Rows", nullptr);
    EXPECT_EQ(request->ConstructFetchSheetURL(),
              m_Server.BaseUrl() + "good/getSheets?spreadsheetId=id%26x%3D1%20y&requestData=A%20B%3ARows");
    std::string reply;
    // Without a caller Create gives a synchronous request, so the reply is filled in when
    // FetchSheet returns.
    EXPECT_TRUE(request->FetchSheet(
        "Sheet & Co", TBLFetchRequest::FetchCompleteDlg([&reply](bool, const std::string& text) { reply = text; })));
    EXPECT_EQ(reply, R"({"Rows":[]})");
    const std::lock_guard guard(m_Seen.lock);
    EXPECT_EQ(m_Seen.path, "/good/getData");
    // The server decodes the parameters, so the texts match the unescaped originals.
    EXPECT_THAT(m_Seen.params, testing::UnorderedElementsAre(testing::Pair("spreadsheetId", "id&x=1 y"),
                                                             testing::Pair("sheetName", "Sheet & Co")));
}

// An empty component, used as the caller that an asynchronous request is tied to.
class Caller : public Engine::Behaviour
{
};

class TBLAsyncFetchTest : public QuorvaneTest::PlayerTest
{
protected:
    TBLAsyncFetchTest()
    {
        // The tests pass BaseUrl without a route, so the path is just /getSheets.
        m_Server.Answer("/getSheets", 200, c_Reply);
        EXPECT_TRUE(m_Server.Start());
    }

    // Runs frames (in real time) until `done` or ten seconds.
    template <class F>
    void RunUntil(F done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            // The frame lets the request advance, and the 5 ms sleep gives the server's thread
            // real time to answer; 2000 rounds make up the ten seconds.
            RunFrames(1);
            std::this_thread::sleep_for(5ms);
        }
    }

    QuorvaneTest::LoopbackHttpServer m_Server;
};

TEST_F(TBLAsyncFetchTest, ARequestRunsAcrossFramesForItsCaller)
{
    const auto object = Engine::SceneObject::Create("Caller");
    const auto caller = object->AddComponent<Caller>();
    std::optional<std::pair<bool, std::string>> result;
    const auto request = TBLFetchRequest::Create(m_Server.BaseUrl(), "id", "Rows:Rows", caller);
    // False is no failure here: the request has started but has no answer yet. The outcome comes
    // later, as the flag passed to the callback.
    EXPECT_FALSE(request->Fetch(TBLFetchRequest::FetchCompleteDlg([&result](bool ok, const std::string& reply)
                                                                  { result.emplace(ok, reply); })));
    EXPECT_FALSE(result);
    RunUntil([&result] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->first);
    EXPECT_EQ(result->second, c_Reply);

    // A request whose caller goes is dropped unanswered.
    result.reset();
    request->Fetch(
        TBLFetchRequest::FetchCompleteDlg([&result](bool ok, const std::string& reply) { result.emplace(ok, reply); }));
    // Takes the caller away while the request is still under way.
    Engine::Destroy(object);
    // At least 200 ms of frames, in which a local reply would normally arrive, so an empty result
    // means that it was dropped.
    for (int i = 0; i < 40; ++i)
    {
        RunFrames(1);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(result);

    // No caller at all: refused.
    Lib::Tablora::TBLFetchRequestAsync orphan(m_Server.BaseUrl(), "id", "", nullptr);
    // Built directly, because Create without a caller would give the synchronous kind. The refusal
    // comes before any callback is needed, so passing null is enough.
    EXPECT_FALSE(orphan.Fetch(nullptr));
    EXPECT_TRUE(
        m_Log.Contains("[TBLFetchRequestAsync] Fetch : A valid caller component must be passed to run the request"));
}

} // namespace
