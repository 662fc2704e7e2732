/*
 * Runs the downloader against a local HTTP server whose routes give good, slow, broken and missing
 * replies. A test issues requests, then runs player frames through RunUntil() until the expected
 * number of notes has arrived, because callbacks for network replies are delivered while frames
 * run. The note helpers turn successes and errors into short strings in m_Notes, which are sorted
 * where separate transfers may finish in any order. The downloader is used through static
 * functions, so its cache and pending requests are shared state that the fixture resets after a
 * test. The later fixture adds a target file on disk, and the last test covers the MIME type
 * table.
 */
#include "framework/assets/DownloaderTool.h"

#include "engine/io/FileSystem.h"
#include "engine/io/WebRequest.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Player.h"
#include "framework/assets/CoroutineManager.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

using Engine::Ptr;
using QBTools::DownloaderTool;
using testing::ElementsAre;
using testing::HasSubstr;

// Encodes a plain image with the same value in all four channels; the tests look at its size
// alone. A 40x30 image needs 40 x 30 x 4 = 4800 bytes of pixels.
std::string Png(int width, int height)
{
    const std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 90);
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(width, height, rgba);
    return std::string(png.begin(), png.end());
}

class DownloaderToolTest : public QuorvaneTest::PlayerTest
{
protected:
    DownloaderToolTest()
    {
        m_Server.Handle("/image.png",
                        [](const httplib::Request&, httplib::Response& res)
                        {
                            // Slow enough for a second request to come while the first is pending.
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                            res.set_content(Png(40, 30), "image/png");
                        });
        m_Server.Answer("/text", 200, "plain words", "text/plain");
        // The whole document is one JSON string with escaped quotes, so a test can tell unescaped
        // text from the raw body.
        m_Server.Answer("/string.json", 200, R"("a \"quoted\" text")");
        m_Server.Answer("/object.json", 200, R"({"a": 1})");
        m_Server.Answer("/missing", 404, "no such thing", "text/plain");
        // Status 200 with a body that is no image: the failure has to come from decoding, not from
        // the transfer.
        m_Server.Answer("/not-an-image", 200, "<html></html>", "text/html");
        m_Server.Handle("/slow",
                        [](const httplib::Request&, httplib::Response& res)
                        {
                            std::this_thread::sleep_for(std::chrono::milliseconds(300));
                            res.set_content("late", "text/plain");
                        });
        m_Server.Handle("/stall",
                        [this](const httplib::Request&, httplib::Response& res)
                        {
                            // Holds the reply far longer than the 0.3 s time-out used against it.
                            // The loop also watches Running(), so stopping the server does not
                            // have to wait out the 3 seconds.
                            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
                            while (m_Server.Running() && std::chrono::steady_clock::now() < until)
                                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            res.set_content("too late", "text/plain");
                        });
        // Announces 100 bytes, sends 10, then drops the connection.
        m_Server.Handle("/truncated",
                        [](const httplib::Request&, httplib::Response& res)
                        {
                            res.set_content_provider(100, "text/plain",
                                                     [](size_t, size_t, httplib::DataSink& sink)
                                                     {
                                                         sink.write("0123456789", 10);
                                                         // Returning false ends the reply early. The client
                                                         // is then 100 - 10 = 90 bytes short, the number its
                                                         // error message gives.
                                                         return false;
                                                     });
                        });
        // The routes are in place before the server starts. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(m_Server.Start());
    }
    // This body runs before the members are destroyed, so the client's idle connections are closed
    // while m_Server still exists. The reset keeps cached sprites and pending requests from
    // reaching the next test.
    ~DownloaderToolTest() override
    {
        Engine::WebRequest::CloseIdleConnections();
        DownloaderTool::ResetForTests();
    }

    // Paths are given without a leading slash, although the routes are registered with one.
    std::string Url(const std::string& path) const { return m_Server.BaseUrl() + path; }
    // Waiting has to run frames: sleeping instead would keep the callbacks from ever being called.
    // The result is false when the condition does not hold within the given seconds, so callers
    // assert it.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 5.0)
    {
        return QuorvaneTest::RunFramesUntil(*m_Player, condition, seconds);
    }

    // Notes what a request received: "name:<texture width>" for a sprite, "name!<error>" for an error.
    DownloaderTool::SpriteCallback SpriteNote(const std::string& name)
    {
        return [this, name](const Ptr<Engine::Sprite>& sprite)
        {
            m_Notes.push_back(name + ":" + std::to_string(sprite->Texture()->Width()));
            // Keeping the sprite lets a test compare identity, which shows whether two requests
            // received the same object.
            m_Sprites.push_back(sprite);
        };
    }
    DownloaderTool::TextCallback ErrorNote(const std::string& name)
    {
        return [this, name](const std::string& error) { m_Notes.push_back(name + "!" + error); };
    }
    DownloaderTool::TextCallback TextNote(const std::string& name)
    {
        return [this, name](const std::string& text) { m_Notes.push_back(name + "=" + text); };
    }

    QuorvaneTest::LoopbackHttpServer m_Server;
    std::vector<std::string> m_Notes;
    std::vector<Ptr<Engine::Sprite>> m_Sprites;
};

TEST_F(DownloaderToolTest, SpriteRequestsForOneUrlShareOneTransferAndTheCache)
{
    const std::string url = Url("image.png");
    DownloaderTool::DownloadSprite(url, false, SpriteNote("first"), ErrorNote("first"));
    // The last argument asks for no caching. The request still joins the transfer the first one
    // started, and that transfer still fills the cache.
    DownloaderTool::DownloadSprite(url, false, SpriteNote("second"), ErrorNote("second"), false);
    EXPECT_TRUE(DownloaderTool::IsPending(url));
    EXPECT_TRUE(DownloaderTool::IsDownloading());
    // The entry exists from the start of a caching transfer but holds no sprite yet, so
    // HasCacheEntry() alone does not mean that a sprite can be had.
    EXPECT_TRUE(DownloaderTool::HasCacheEntry(url));
    EXPECT_FALSE(DownloaderTool::CachedSprite(url)) << "an empty entry while the caching transfer runs";

    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 2; }));
    // Requests that share a transfer are answered in the order they were made, so no sorting is
    // needed here.
    EXPECT_THAT(m_Notes, ElementsAre("first:40", "second:40"));
    EXPECT_EQ(m_Sprites[0], m_Sprites[1]);
    EXPECT_EQ(m_Server.RequestCount(), 1);
    EXPECT_FALSE(DownloaderTool::IsDownloading());
    EXPECT_EQ(DownloaderTool::CachedSprite(url), m_Sprites[0]);
    EXPECT_EQ(m_Sprites[0]->Pivot(), Engine::Vector2(0.5f, 0.5f));

    // Cached: served inside the call, also to a request that does not cache.
    DownloaderTool::DownloadSprite(url, false, SpriteNote("cached"), ErrorNote("cached"), false);
    EXPECT_EQ(m_Notes.back(), "cached:40");
    EXPECT_EQ(m_Sprites.back(), m_Sprites[0]);

    // A forced refresh downloads again and caches the new sprite.
    DownloaderTool::DownloadSprite(url, true, SpriteNote("refreshed"), ErrorNote("refreshed"));
    // The refresh empties the entry at once. Until the new reply arrives, the old sprite lives on
    // with those who hold it but is no longer in the cache.
    EXPECT_FALSE(DownloaderTool::CachedSprite(url));
    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 4; }));
    EXPECT_EQ(m_Server.RequestCount(), 2);
    EXPECT_NE(DownloaderTool::CachedSprite(url), m_Sprites[0]);
    EXPECT_EQ(DownloaderTool::CachedSprite(url), m_Sprites.back());
}

TEST_F(DownloaderToolTest, AFailedSpriteDownloadIsAFailureAndLeavesNoCacheEntry)
{
    // Nothing listens on this port, so the attempt fails before any HTTP status exists.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(QuorvaneTest::LoopbackHttpServer::UnusedPort()) + "/image.png";
    DownloaderTool::DownloadSprite(Url("missing"), false, SpriteNote("missing"), ErrorNote("missing"));
    DownloaderTool::DownloadSprite(Url("not-an-image"), false, SpriteNote("html"), ErrorNote("html"));
    DownloaderTool::DownloadSprite(refused, false, SpriteNote("refused"), ErrorNote("refused"));
    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 3; }));
    // Three separate transfers may fail in any order; sorting gives html, missing, refused.
    std::sort(m_Notes.begin(), m_Notes.end());
    EXPECT_THAT(m_Notes[0], HasSubstr("html!not a PNG or JPEG image"));
    EXPECT_THAT(m_Notes[1], HasSubstr("missing!The requested URL returned error: 404"));
    EXPECT_THAT(m_Notes[2], HasSubstr("refused!"));
    EXPECT_THAT(m_Notes[2], HasSubstr("connect"));
    // A failed transfer must remove both its pending mark and its empty cache entry. If either
    // stayed, later requests would wait for a finished transfer or receive no sprite.
    for (const std::string& url : {Url("missing"), Url("not-an-image"), refused})
    {
        EXPECT_FALSE(DownloaderTool::HasCacheEntry(url)) << url;
        EXPECT_FALSE(DownloaderTool::IsPending(url)) << url;
    }
    EXPECT_FALSE(DownloaderTool::IsDownloading());

    // The next request tries again instead of receiving an empty sprite.
    m_Notes.clear();
    DownloaderTool::DownloadSprite(Url("missing"), false, SpriteNote("again"), ErrorNote("again"));
    // The error comes in a later frame, not inside the call, which shows that a new transfer was
    // started.
    EXPECT_TRUE(m_Notes.empty());
    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 1; }));
    EXPECT_THAT(m_Notes[0], HasSubstr("again!"));
}

TEST_F(DownloaderToolTest, CallbacksMayThrowOrRequestTheSameUrlAgain)
{
    const std::string url = Url("image.png");
    // An exception from a sprite callback is logged and does not stop the callbacks after it. It
    // is not passed to the error callback either: a "thrower!" note would upset the two notes
    // expected below.
    DownloaderTool::DownloadSprite(
        url, false, [](const Ptr<Engine::Sprite>&) { throw Engine::InvalidOperationException("listener failed"); },
        ErrorNote("thrower"));
    DownloaderTool::DownloadSprite(
        url, false,
        [this, url](const Ptr<Engine::Sprite>& sprite)
        {
            m_Sprites.push_back(sprite);
            // This call runs inside the delivery of the first transfer. It is answered at once,
            // which needs the cache to be filled before the callbacks are called.
            DownloaderTool::DownloadSprite(url, false, SpriteNote("from the callback"), ErrorNote("from the callback"));
        },
        ErrorNote("requester"));
    // The error callback asks for the same URL again. The failed transfer must no longer count as
    // pending by then, or the retry would join it and never be answered.
    DownloaderTool::DownloadSprite(
        Url("missing"), false, SpriteNote("unused"),
        [this](const std::string&)
        { DownloaderTool::DownloadSprite(Url("missing"), false, SpriteNote("retry"), ErrorNote("retry")); });

    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 2; }));
    std::sort(m_Notes.begin(), m_Notes.end());
    EXPECT_EQ(m_Notes[0], "from the callback:40") << "served from the cache the transfer had just filled";
    EXPECT_THAT(m_Notes[1], HasSubstr("retry!The requested URL returned error: 404")) << "a transfer of its own";
    EXPECT_TRUE(m_Log.Contains("listener failed"));
    EXPECT_FALSE(DownloaderTool::IsDownloading());
}

// What a callback may own: an object that asks the downloader something as it goes. Callbacks must die after the
// downloader's lock is released, or that question takes the lock a second time and the frame hangs.
struct AsksTheDownloader
{
    explicit AsksTheDownloader(std::vector<std::string>& notes) : notes(notes) {}
    // The text depends on what else is in flight at that moment, so the test counts these notes
    // and does not compare them.
    ~AsksTheDownloader() { notes.push_back(DownloaderTool::IsDownloading() ? "gone, downloading" : "gone"); }
    std::vector<std::string>& notes;
};

TEST_F(DownloaderToolTest, CallbacksDieOutsideTheDownloadersLock)
{
    // A hang here is the fault itself: end the run with a message instead of waiting for the test time-out.
    std::atomic<bool> finished{false};
    std::thread watchdog(
        [&finished]
        {
            // Gives the test at least 3000 x 10 ms = 30 s. The short steps let the watchdog notice
            // a normal end quickly, so the join below hardly waits.
            for (int i = 0; i < 3000 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!finished)
            {
                std::fputs("a callback destroyed under the downloader's lock took it again\n", stderr);
                std::abort();
            }
        });
    // Copies of a callback share one object, so its destructor notes once, when the last copy
    // dies.
    const auto owner = [this] { return std::make_shared<AsksTheDownloader>(m_Notes); };
    // Failing: the success callbacks of the URL are dropped.
    DownloaderTool::DownloadSprite(Url("missing"), false, [keep = owner()](const Ptr<Engine::Sprite>&) {}, {});
    // Serving: the error callbacks are dropped.
    DownloaderTool::DownloadSprite(Url("image.png"), false, {}, [keep = owner()](const std::string&) {});
    // One note comes from each of the two requests, which shows that the callbacks that were not
    // called are destroyed too.
    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 2; }));
    // Clearing the cache drops whatever is pending.
    DownloaderTool::DownloadSprite(
        Url("slow"), false, [keep = owner()](const Ptr<Engine::Sprite>&) {}, [keep = owner()](const std::string&) {});
    // The reply takes 300 ms, so both callbacks are still pending here and must die inside this
    // call. No frame runs before the count goes from 2 to 4.
    DownloaderTool::ClearDownloadCache();
    EXPECT_EQ(m_Notes.size(), 4u);
    finished = true;
    watchdog.join();
    // The transfer still runs, answering nobody; the server stops sooner once it is done.
    EXPECT_TRUE(RunUntil([] { return Engine::WebRequest::InFlightCount() == 0; }));
}

TEST_F(DownloaderToolTest, ACompressedImageFitsTheCapAndLeavesTheSharedSpriteAlone)
{
    struct Case
    {
        int width, height, cap, newWidth, newHeight;
    };
    // The longer side is brought down to the cap and the other follows in proportion: 4000x3000
    // gives 1920 / 4000 = 0.48 and 3000 x 0.48 = 1440. Images within the cap, or exactly at it,
    // are not enlarged or changed.
    for (const Case& c : std::vector<Case>{{4000, 3000, 1920, 1920, 1440},
                                           {1000, 3000, 1920, 640, 1920},
                                           {3000, 3000, 1920, 1920, 1920},
                                           {800, 600, 1920, 800, 600},
                                           {1920, 100, 1920, 1920, 100}})
        EXPECT_EQ(DownloaderTool::CompressedSize(c.width, c.height, c.cap), std::make_pair(c.newWidth, c.newHeight))
            << c.width << "x" << c.height;

    // A caching request and a compression of the same URL, in flight together: they share one sprite.
    const std::string url = Url("image.png");
    DownloaderTool::DownloadSprite(url, false, SpriteNote("cached"), ErrorNote("cached"));
    Engine::ByteArray small;
    Engine::ByteArray unchanged;
    // With a cap of 16 the 40x30 image shrinks by 16 / 40 = 0.4 to 16x12. The next call gives no
    // cap and keeps the width of 40.
    DownloaderTool::DownloadAndCompressImage(
        url, [&](const Engine::ByteArray& jpeg) { small = jpeg; }, ErrorNote("small"), 16);
    DownloaderTool::DownloadAndCompressImage(
        url, [&](const Engine::ByteArray& jpeg) { unchanged = jpeg; }, ErrorNote("unchanged"));
    // The callbacks write to local variables by reference, so the test has to wait for both images
    // as well as for the sprite.
    ASSERT_TRUE(RunUntil([&] { return !m_Sprites.empty() && small.Length() > 0 && unchanged.Length() > 0; }));

    std::string error;
    const auto decoded = Engine::Texture2D::Decode("", std::string(small.begin(), small.end()), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Width(), 16);
    EXPECT_EQ(decoded->Height(), 12);
    EXPECT_EQ(small[0], 0xFF) << "JPEG";
    EXPECT_EQ(Engine::Texture2D::Decode("", std::string(unchanged.begin(), unchanged.end()), error)->Width(), 40);

    ASSERT_TRUE(m_Sprites[0]);
    // Compression has to work on a copy: resizing or destroying the texture it was given would
    // also change the sprite held by the cache and its users.
    EXPECT_EQ(m_Sprites[0]->Texture()->Width(), 40) << "the shared texture keeps its size";
    EXPECT_FALSE(m_Sprites[0]->Texture().IsDestroyed());
    EXPECT_TRUE(RunUntil([] { return Engine::WebRequest::InFlightCount() == 0; }));
}

TEST_F(DownloaderToolTest, TextsAndJsonDocumentsReachTheirCallbacks)
{
    DownloaderTool::DownloadText(Url("text"), TextNote("text"), ErrorNote("text"));
    DownloaderTool::DownloadText(Url("missing"), TextNote("missing"), ErrorNote("missing"));
    DownloaderTool::DownloadText(Url("truncated"), TextNote("truncated"), ErrorNote("truncated"));
    // For texts, an exception from the success callback goes to the error callback with its
    // message, unlike for sprites, where it is logged.
    DownloaderTool::DownloadText(
        Url("text"), [](const std::string&) { throw Engine::FormatException("cannot use it"); }, ErrorNote("thrower"));
    // A JSON document is delivered if its root is a string, and arrives without its escapes. An
    // object at the root or text that is not JSON is an error.
    DownloaderTool::DownloadJson(Url("string.json"), TextNote("string"), ErrorNote("string"));
    DownloaderTool::DownloadJson(Url("object.json"), TextNote("object"), ErrorNote("object"));
    DownloaderTool::DownloadJson(Url("text"), TextNote("not json"), ErrorNote("not json"));
    // Seven requests must give exactly one note each, either a text or an error.
    ASSERT_TRUE(RunUntil([&] { return m_Notes.size() == 7; }));
    std::sort(m_Notes.begin(), m_Notes.end());
    EXPECT_THAT(m_Notes, ElementsAre(HasSubstr("missing!The requested URL returned error: 404"), HasSubstr("not json!"),
                                     HasSubstr("object!"), "string=a \"quoted\" text", "text=plain words",
                                     "thrower!cannot use it",
                                     HasSubstr("truncated!transfer closed with 90 bytes remaining to read")));
}

TEST_F(DownloaderToolTest, ASlowReplyNeverBlocksTheFrameAndAStalledOneTimesOut)
{
    // The time-out is taken when a request starts: setting it to 30 right afterwards does not help
    // the first request. Under 30 seconds that request would receive "too late" after 3 seconds
    // instead of timing out.
    Engine::WebRequest::SetTimeoutSeconds(0.3f);
    DownloaderTool::DownloadText(Url("stall"), TextNote("stall"), ErrorNote("stall"));
    Engine::WebRequest::SetTimeoutSeconds(30);
    DownloaderTool::DownloadText(Url("slow"), TextNote("slow"), ErrorNote("slow"));
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Counts how often the condition is checked while frames run. A call that waited for
            // the network would keep this number small.
            ++frames;
            return m_Notes.size() == 2;
        }));
    std::sort(m_Notes.begin(), m_Notes.end());
    EXPECT_EQ(m_Notes[0], "slow=late");
    EXPECT_THAT(m_Notes[1], HasSubstr("stall!Operation timed out"));
    EXPECT_GT(frames, 20) << "frames went on while the replies were on their way";
}

class DownloadFileTest : public DownloaderToolTest
{
protected:
    std::string Output() const { return m_DataDir.File("Downloads/data.txt"); }
    // Lists whatever lies beside the target file, so a test notices remains without knowing the
    // names of temporary files.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names = Engine::FileSystem::ListDirectory(m_DataDir.File("Downloads"));
        std::erase(names, "data.txt");
        return names;
    }
    // A missing file becomes ordinary text, so its absence can be compared like any content.
    std::string Content() const { return Engine::FileSystem::ReadFile(Output()).value_or("<no file>"); }
    DownloaderTool::DoneCallback DoneNote(const std::string& name)
    {
        return [this, name] { m_Notes.push_back(name + " done"); };
    }
    void Download(const std::string& path, const DownloaderTool::FileValidation& validation = {})
    {
        // Old notes are dropped first, so afterwards the list holds the outcome of this download
        // alone.
        m_Notes.clear();
        DownloaderTool::DownloadFile(Url(path), Output(), DoneNote(path), ErrorNote(path), validation);
        // A failed ASSERT leaves this helper but not the test that called it; the checks after the
        // call still run.
        ASSERT_TRUE(RunUntil([&] { return !m_Notes.empty(); }));
    }
};

TEST_F(DownloadFileTest, TheBodyReplacesThePreviousFileOnlyOnceItIsWholeAndValid)
{
    Download("missing");
    EXPECT_THAT(m_Notes, ElementsAre(HasSubstr("missing!The requested URL returned error: 404")));
    EXPECT_EQ(Content(), "<no file>") << "no file is left where there was none";

    Download("text");
    EXPECT_THAT(m_Notes, ElementsAre("text done"));
    EXPECT_EQ(Content(), "plain words");

    Download("truncated");
    EXPECT_THAT(m_Notes, ElementsAre(HasSubstr("truncated!transfer closed")));
    // A broken transfer must not touch the target: the ten bytes that did arrive are not written
    // over the earlier content.
    EXPECT_EQ(Content(), "plain words");

    std::string validated;
    // The validation receives the complete body. The slow route is used because "late" differs
    // from the stored "plain words", so a replaced file would show.
    Download("slow",
             [&](const std::string& content)
             {
                 validated = content;
                 return false;
             });
    EXPECT_EQ(validated, "late");
    EXPECT_THAT(m_Notes, ElementsAre("slow!file validation failed"));
    EXPECT_EQ(Content(), "plain words");

    Download("slow", [](const std::string& content) { return content == "late"; });
    EXPECT_THAT(m_Notes, ElementsAre("slow done"));
    EXPECT_EQ(Content(), "late");
    EXPECT_TRUE(Leftovers().empty()) << "no .backup or partial file remains";

    // A body over the caller's limit fails and keeps the previous file.
    m_Notes.clear();
    // The body "plain words" has 11 bytes, over the limit of 5.
    DownloaderTool::DownloadFile(Url("text"), Output(), DoneNote("big"), ErrorNote("big"), {}, 5);
    ASSERT_TRUE(RunUntil([&] { return !m_Notes.empty(); }));
    EXPECT_THAT(m_Notes, ElementsAre("big!Reply body over the limit of 5 bytes"));
    EXPECT_EQ(Content(), "late");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(DownloadFileTest, ARoutineThatEndsEarlyPutsThePreviousFileBack)
{
    Download("text");
    // A validation that throws ends the routine after the new file took the old one's place.
    DownloaderTool::DownloadFile(Url("slow"), Output(), DoneNote("thrown"), ErrorNote("thrown"),
                                 [](const std::string&) -> bool { throw Engine::IOException("validator failed"); });
    // Waits for the log because an exception from the validation reaches neither callback. The
    // last check of m_Notes confirms that.
    ASSERT_TRUE(RunUntil([&] { return m_Log.Contains("validator failed"); }));
    EXPECT_EQ(Content(), "plain words");

    // The application quits while the body is still on its way.
    DownloaderTool::DownloadFile(Url("slow"), Output(), DoneNote("quit"), ErrorNote("quit"));
    // Two frames let the routine get going while the server still holds the reply for 300 ms.
    RunFrames(2);
    m_Player->Quit();
    EXPECT_EQ(QBTools::CoroutineManager::RegisteredCount(), 0u);
    EXPECT_EQ(Content(), "plain words");
    EXPECT_TRUE(Leftovers().empty());
    // Neither the throwing validation nor the quit called back, so the note of the first download
    // is still the only one.
    EXPECT_THAT(m_Notes, ElementsAre("text done"));

    m_Notes.clear();
    DownloaderTool::DownloadFile(Url("text"), "/tmp/elsewhere.txt", DoneNote("outside"), ErrorNote("outside"));
    // The refusal comes inside the call, with no frame run, and nothing is requested for a path
    // outside the data folder.
    EXPECT_THAT(m_Notes, ElementsAre(HasSubstr("outside!DownloadFile refused - '/tmp/elsewhere.txt'")));
}

TEST(DownloaderToolMimeTest, ExtensionsGiveTheirMimeType)
{
    // Extensions match in any case but without the dot. Digits and comma lists, which some enum
    // parsers accept, must give an empty result here.
    const std::vector<std::pair<std::string, std::string>> cases = {{"PNG", "image/png"},
                                                                    {".png", ""},
                                                                    {"heic", "image/heic"},
                                                                    {"heif", "image/heif"},
                                                                    {"wbmxl", "application/vnd.wap.wbxml"},
                                                                    {"jpe", "image/jpeg"},
                                                                    {"xsl", "application/xml"},
                                                                    {"zip", "application/zip"},
                                                                    {"t", "application/x-troff"},
                                                                    {"unknown", ""},
                                                                    {"", ""},
                                                                    {"12", ""},
                                                                    {"png,gif", ""}};
    for (const auto& [extension, mime] : cases)
        EXPECT_EQ(DownloaderTool::GetMimeTypeFromExtention(extension), mime) << extension;
    // Pins the number of members and some of their values, so inserting a member in the middle
    // shows up as a changed number.
    EXPECT_EQ(Engine::EnumInfoOf<DownloaderTool::MimeTypes>().members.size(), 172u);
    EXPECT_EQ(static_cast<int>(DownloaderTool::MimeTypes::zip), 169);
    EXPECT_EQ(static_cast<int>(DownloaderTool::MimeTypes::heif), 171);
    EXPECT_EQ(DownloaderTool::GetMimeTypeTextFromEnum(DownloaderTool::MimeTypes::ai), "application/postscript");
    // Walks through all members, so one that was added without a MIME type fails here under its
    // own name.
    for (const DownloaderTool::MimeTypes member : Engine::EnumValues<DownloaderTool::MimeTypes>())
        EXPECT_THAT(DownloaderTool::GetMimeTypeTextFromEnum(member), HasSubstr("/")) << Engine::EnumName(member);
}

} // namespace
