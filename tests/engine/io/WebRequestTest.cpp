/*
 * Drives WebRequest against an HTTP server on the loopback interface whose routes answer, stall,
 * trickle, redirect or send a compressed body. The fixture registers the routes and then starts
 * the server; the tests fetch from it and check success, status, text, error and the number of
 * requests in flight. Many tests run twice through Run, once with frames advancing the request and
 * once blocking, so that both paths are held to the same result. Time limits set through the
 * static setters are shared by later requests, whereas an Options value belongs to the request it
 * is passed to.
 */
#include "engine/io/WebRequest.h"

#include "engine/io/FileSystem.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <zlib.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using Engine::WebRequest;
using testing::HasSubstr;
using namespace std::chrono_literals;

namespace
{

// `text` compressed as a gzip stream.
std::string Gzip(const std::string& text)
{
    // Window bits of 31 are 15 for the largest window plus 16, which asks zlib for a gzip header
    // and trailer instead of the zlib ones.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    // The bound is taken after the init so that it covers the gzip wrapper too. With that much
    // room a single deflate call with Z_FINISH can end the stream, and the string is then cut to
    // the bytes written.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Owns the server and its routes. Handlers run on the server's side while the test thread waits,
// so the slow ones poll m_Server.Running() and give up soon after the server stops.
class WebRequestTest : public QuorvaneTest::PlayerTest
{
protected:
    WebRequestTest()
    {
        m_Server.Answer("/data", 200, R"({"a":1})");
        m_Server.Answer("/missing", 404, "not here");
        m_Server.Answer("/failing", 500, "broken");
        m_Server.Handle("/silent",
                        [this](const httplib::Request&, httplib::Response& response)
                        {
                            // 500 sleeps of 10 ms stall for about five seconds, far beyond the
                            // time limits the tests set. Sleeping in small steps lets the handler
                            // notice a stopped server within about 10 ms.
                            for (int i = 0; i < 500 && m_Server.Running(); ++i)
                                std::this_thread::sleep_for(10ms);
                            response.set_content("too late", "text/plain");
                        });
        // Four times the 1024 byte limit that RepliesPastTheLimitsFail sets.
        m_Server.Answer("/big", 200, std::string(4096, 'b'), "application/octet-stream");
        // 1 KiB on the wire, 16 MiB once decoded.
        m_Server.Handle("/bomb",
                        [bomb = Gzip(std::string(16 << 20, '\0'))](const httplib::Request&, httplib::Response& response)
                        {
                            // The body is compressed once, when the handler is registered. This
                            // header is what tells the client to decode it, so the limit has to be
                            // applied to the decoded bytes.
                            response.set_header("Content-Encoding", "gzip");
                            response.set_content(bomb, "application/octet-stream");
                        });
        // One byte every 300 ms, for as long as the client waits.
        m_Server.Handle("/trickle",
                        [this](const httplib::Request&, httplib::Response& response)
                        {
                            // A chunked reply announces no length, so the client can't tell from
                            // the headers how long the body will be.
                            response.set_chunked_content_provider("text/plain",
                                                                  [this](size_t, httplib::DataSink& sink)
                                                                  {
                                                                      // 30 sleeps of 10 ms before each byte make about 3
                                                                      // bytes per second. Returning false, once the server
                                                                      // stops or the write fails, ends the stream.
                                                                      for (int i = 0; i < 30 && m_Server.Running(); ++i)
                                                                          std::this_thread::sleep_for(10ms);
                                                                      return m_Server.Running() && sink.write("x", 1);
                                                                  });
                        });
        // Leads from http to a local file, which the client must not follow.
        m_Server.Handle("/to-file", [](const httplib::Request&, httplib::Response& response)
                        { response.set_redirect("file:///etc/hostname"); });
        m_Server.Handle("/loop",
                        [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        m_Server.Handle("/hop",
                        [](const httplib::Request& request, httplib::Response& response)
                        {
                            // The count falls by one per redirect: n=3 goes to 2, 1 and 0, so it
                            // takes three redirects before "arrived". A missing n counts as 0 and
                            // answers at once.
                            const int left = request.has_param("n") ? std::stoi(request.get_param_value("n")) : 0;
                            if (left > 0)
                                response.set_redirect("/hop?n=" + std::to_string(left - 1));
                            else
                                response.set_content("arrived", "text/plain");
                        });
        // Started only after the routes are in place. EXPECT is used because the fatal ASSERT
        // macros return from the function, which a constructor doesn't allow.
        EXPECT_TRUE(m_Server.Start());
    }
    // A destructor's body runs before the members are destroyed, so idle client connections are
    // closed while m_Server still exists.
    ~WebRequestTest() override { WebRequest::CloseIdleConnections(); }

    std::string Url(const std::string& path) const { return m_Server.BaseUrl() + path; }
    // Nothing should be listening on the port, so the connection fails before any HTTP status can
    // arrive.
    std::string RefusedUrl() const
    {
        return "http://127.0.0.1:" + std::to_string(QuorvaneTest::LoopbackHttpServer::UnusedPort()) + "/";
    }
    // Runs frames until the request is done (the frame hook advances it).
    bool Await(const Engine::Ptr<WebRequest>& request, double seconds = 5.0)
    {
        return QuorvaneTest::RunFramesUntil(
            *m_Player, [&] { return request->IsDone(); }, seconds);
    }
    // The request run by frames, or to its end at once.
    Engine::Ptr<WebRequest> Run(const std::string& url, const WebRequest::Options& options, bool blocking)
    {
        // A blocking request comes back finished. A polled one that misses the five seconds of
        // Await is reported here but still returned, so callers may get one that isn't done.
        if (blocking) return WebRequest::GetBlocking(url, options);
        Engine::Ptr<WebRequest> request = WebRequest::Get(url, options);
        EXPECT_TRUE(Await(request)) << url;
        return request;
    }

    QuorvaneTest::LoopbackHttpServer m_Server;
};

// Each case runs polled first and then blocking, and must give the same success, status, text and
// error either way.
TEST_F(WebRequestTest, OutcomesAreTheSamePolledOrBlocking)
{
    // An error reply has its own body ("not here", "broken"), but the test expects the status in
    // the error text instead. The refused connection has status 0 since no reply came, and only
    // part of its message is compared.
    const struct
    {
        std::string url;
        bool ok;
        long status;
        std::string text;
        std::string error;
    } cases[] = {
        {Url("data?x=1"), true, 200, R"({"a":1})", ""},
        {Url("missing"), false, 404, "", "The requested URL returned error: 404"},
        {Url("failing"), false, 500, "", "The requested URL returned error: 500"},
        {Url("hop?n=3"), true, 200, "arrived", ""},
        {RefusedUrl(), false, 0, "", "connect"},
    };
    for (const bool blocking : {false, true})
        for (const auto& c : cases)
        {
            const Engine::Ptr<WebRequest> request = Run(c.url, WebRequest::DefaultOptions(), blocking);
            ASSERT_TRUE(request->IsDone()) << c.url;
            EXPECT_EQ(request->Succeeded(), c.ok) << c.url << " blocking " << blocking;
            EXPECT_EQ(request->ResponseCode(), c.status) << c.url;
            if (c.ok)
            {
                EXPECT_EQ(request->Text(), c.text) << c.url;
                EXPECT_EQ(request->Error(), "") << c.url;
            }
            else
                EXPECT_THAT(request->Error(), HasSubstr(c.error)) << c.url;
            // `request` is still held here, so a finished request must leave the count by
            // finishing and not by being released.
            EXPECT_EQ(WebRequest::InFlightCount(), 0);
        }
}

TEST_F(WebRequestTest, AStalledReplyEndsAtTheTimeOut)
{
    WebRequest::Options options = WebRequest::DefaultOptions();
    // The server accepts the connection and then stays silent, so it is the total limit of 300 ms
    // that has to end the request, not the shorter one for connecting.
    options.timeout = 300ms;
    options.connectTimeout = 200ms;
    for (const bool blocking : {false, true})
    {
        const auto started = std::chrono::steady_clock::now();
        const Engine::Ptr<WebRequest> request = Run(Url("silent"), options, blocking);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_THAT(request->Error(), HasSubstr("timed out")) << "blocking " << blocking;
        // Three seconds lie well between the 300 ms limit and the five second stall, which tells a
        // time-out from a reply that was waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "the server stalls for five seconds";
    }
}

TEST_F(WebRequestTest, DefaultTimeOutsApplyToRequestsStartedLater)
{
    // These two checks need the static limits at their initial values when the test begins: 30 s
    // in total and 0, meaning no limit, for connecting.
    EXPECT_EQ(WebRequest::DefaultOptions().timeout, 30000ms);
    EXPECT_EQ(WebRequest::DefaultOptions().connectTimeout, 0ms);
    WebRequest::SetTimeoutSeconds(0.3f);
    // 0.0001 s is 0.1 ms. Cut to whole milliseconds it would be 0 and switch the limit off, so it
    // has to become 1 ms.
    WebRequest::SetConnectTimeoutSeconds(0.0001f);
    EXPECT_EQ(WebRequest::DefaultOptions().timeout, 300ms);
    EXPECT_EQ(WebRequest::DefaultOptions().connectTimeout, 1ms) << "a tiny limit is not 'no limit'";
    // A negative limit reads back as 0.
    WebRequest::SetConnectTimeoutSeconds(-1);
    EXPECT_EQ(WebRequest::ConnectTimeoutSeconds(), 0.0f);

    // The request takes the 0.3 s default when it starts, and raising the default to 30 s
    // afterwards must not reach it. With 30 s it would still be waiting when the 3 s of Await run
    // out.
    const Engine::Ptr<WebRequest> stalled = WebRequest::Get(Url("silent"));
    WebRequest::SetTimeoutSeconds(30);
    ASSERT_TRUE(Await(stalled, 3.0));
    EXPECT_THAT(stalled->Error(), HasSubstr("timed out"));
}

// Hostile replies: each ends the request as a failure with its own text, in memory or into a file, blocking or not.
TEST_F(WebRequestTest, RepliesPastTheLimitsFail)
{
    // The first server announces a length too large for 64 bits. The second promises 1000 bytes
    // and closes after 5, leaving 995 outstanding.
    QuorvaneTest::RawHttpServer overflow("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n"
                                         "Connection: close\r\n\r\nshort");
    QuorvaneTest::RawHttpServer shortBody("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nshort");
    ASSERT_TRUE(overflow.Start() && shortBody.Start());
    WebRequest::Options small = WebRequest::DefaultOptions();
    small.maxBodyBytes = 1024;
    WebRequest::Options bounded = WebRequest::DefaultOptions();
    bounded.maxBodyBytes = 1 << 20;
    WebRequest::Options slow = WebRequest::DefaultOptions();
    // Ends a transfer that stays under 100 bytes per second for one second. The trickle manages
    // about 3, so it fails long before the 30 s total limit.
    slow.lowSpeedBytes = 100;
    slow.lowSpeedTime = 1s;
    const struct
    {
        const char* what;
        std::string url;
        WebRequest::Options options;
        std::string error;
    } cases[] = {
        {"a body over the limit", Url("big"), small, "Reply body over the limit of 1024 bytes"},
        {"a gzip bomb", Url("bomb"), bounded, "Reply body over the limit of 1048576 bytes"},
        {"a trickle", Url("trickle"), slow, "Operation too slow"},
        {"an overflowing Content-Length", overflow.BaseUrl(), WebRequest::DefaultOptions(),
         "Reply body over the limit of"},
        {"a body short of its Content-Length", shortBody.BaseUrl(), WebRequest::DefaultOptions(), "remaining"},
    };
    // The cases that write to a file run one after another, so they can share this path.
    const std::string part = m_DataDir.File("reply.part");
    for (const bool toFile : {false, true})
        for (const bool blocking : {false, true})
            for (const auto& c : cases)
            {
                if (toFile && blocking) continue; // a blocking request keeps its body in memory
                const auto started = std::chrono::steady_clock::now();
                const Engine::Ptr<WebRequest> request =
                    toFile ? WebRequest::GetToFile(c.url, part, c.options) : Run(c.url, c.options, blocking);
                if (toFile)
                {
                    EXPECT_TRUE(Await(request, 10.0)) << c.what;
                }
                EXPECT_FALSE(request->Succeeded()) << c.what << " (file " << toFile << ", blocking " << blocking << ")";
                EXPECT_THAT(request->Error(), HasSubstr(c.error)) << c.what;
                // Some bytes had arrived in several of these cases, yet a failed request must not
                // hand out a partial body.
                EXPECT_EQ(request->Text(), "") << c.what;
                EXPECT_LT(std::chrono::steady_clock::now() - started, 8s) << c.what;
            }
    // Without a limit of its own a request takes the default one, and a file a larger default.
    EXPECT_EQ(WebRequest::c_DefaultMaxBodyBytes, 64u << 20);
    // The same compressed body that failed under 1 MiB passes here, because its 16 MiB decoded
    // size is below the default of 64 MiB.
    const Engine::Ptr<WebRequest> bomb = Run(Url("bomb"), WebRequest::DefaultOptions(), false);
    EXPECT_TRUE(bomb->Succeeded()) << bomb->Error();
    EXPECT_EQ(bomb->Text().size(), 16u << 20);
}

TEST_F(WebRequestTest, ATimeOutOfZeroIsTheDefaultNotForEver)
{
    WebRequest::SetTimeoutSeconds(0.3f);
    WebRequest::Options zero = WebRequest::DefaultOptions();
    // A request's own limit of 0 falls back to the static default, here 0.3 s, so the silent route
    // still ends in a time-out.
    zero.timeout = 0ms;
    for (const bool blocking : {false, true})
    {
        const Engine::Ptr<WebRequest> request = Run(Url("silent"), zero, blocking);
        EXPECT_THAT(request->Error(), HasSubstr("timed out")) << "blocking " << blocking;
    }
    WebRequest::SetTimeoutSeconds(0);
    EXPECT_EQ(WebRequest::TimeoutSeconds(), 30.0f) << "0 sets the default back";
}

// A file URL naming a FIFO or a device would wait in curl's open() for ever.
TEST_F(WebRequestTest, AFileUrlMustNameARegularFile)
{
    // No process opens the FIFO for writing, so a plain open for reading would block. The device
    // and the directory are the other two kinds of path that must be refused before reading.
    const std::string fifo = m_DataDir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), m_DataDir.Path()})
    {
        const Engine::Ptr<WebRequest> request = Run(WebRequest::FileUrl(path), WebRequest::DefaultOptions(), false);
        EXPECT_FALSE(request->Succeeded()) << path;
        EXPECT_THAT(request->Error(), HasSubstr("is not a regular file")) << path;
    }
}

TEST_F(WebRequestTest, ABlockingRequestLeavesTheRequestsInFlightAlone)
{
    const Engine::Ptr<WebRequest> polled = WebRequest::Get(Url("data"));
    // Gives the server time to answer, so that the polled request could finish if the blocking
    // call advanced it by mistake.
    std::this_thread::sleep_for(50ms);
    const Engine::Ptr<WebRequest> blocking = WebRequest::GetBlocking(Url("data"), WebRequest::DefaultOptions());
    EXPECT_TRUE(blocking->Succeeded());
    EXPECT_FALSE(polled->IsDone()) << "only the frame hook advances it";
    // The one left is the polled request; the blocking one has finished and no longer counts.
    EXPECT_EQ(WebRequest::InFlightCount(), 1);
    ASSERT_TRUE(Await(polled));
    EXPECT_EQ(polled->Text(), R"({"a":1})");
}

TEST_F(WebRequestTest, SchemesAndRedirectsAreRestricted)
{
    const std::string path = m_DataDir.Write("local file.txt", "local words");
    WebRequest::Options webOnly = WebRequest::DefaultOptions();
    webOnly.webOnly = true;
    WebRequest::Options fewRedirects = WebRequest::DefaultOptions();
    // A limit of two is inclusive: hop?n=2 needs exactly two redirects and succeeds, while hop?n=3
    // needs a third and fails.
    fewRedirects.maxRedirects = 2;

    const Engine::Ptr<WebRequest> file = Run(WebRequest::FileUrl(path), WebRequest::DefaultOptions(), false);
    EXPECT_TRUE(file->Succeeded()) << file->Error();
    EXPECT_EQ(file->Text(), "local words");
    // A file transfer has no HTTP status, so the code stays 0 even on success.
    EXPECT_EQ(file->ResponseCode(), 0);

    for (const bool blocking : {false, true})
    {
        const Engine::Ptr<WebRequest> refusedFile = Run(WebRequest::FileUrl(path), webOnly, blocking);
        EXPECT_FALSE(refusedFile->Succeeded());
        EXPECT_EQ(refusedFile->Text(), "");
        EXPECT_THAT(refusedFile->Error(), HasSubstr("file"));

        // Default options allow a file URL given directly, as shown above, but not one reached by
        // a redirect from the web.
        const Engine::Ptr<WebRequest> redirectToFile = Run(Url("to-file"), WebRequest::DefaultOptions(), blocking);
        EXPECT_FALSE(redirectToFile->Succeeded());
        EXPECT_EQ(redirectToFile->Text(), "");

        const Engine::Ptr<WebRequest> loop = Run(Url("loop"), WebRequest::DefaultOptions(), blocking);
        // Ten is the default redirect limit, and the loop route would otherwise send the client
        // round without end.
        EXPECT_THAT(loop->Error(), HasSubstr("Maximum (10) redirects followed"));
        EXPECT_FALSE(Run(Url("hop?n=3"), fewRedirects, blocking)->Succeeded());
        EXPECT_TRUE(Run(Url("hop?n=2"), fewRedirects, blocking)->Succeeded());
    }
}

TEST_F(WebRequestTest, AbortingOrDroppingARequestEndsItsTransfer)
{
    const Engine::Ptr<WebRequest> aborted = WebRequest::Get(Url("silent"));
    {
        // The inner scope holds the only reference the test keeps to this request, so leaving the
        // scope drops it and the count falls from 2 to 1 without a frame being run.
        const Engine::Ptr<WebRequest> dropped = WebRequest::Get(Url("silent"));
        EXPECT_EQ(WebRequest::InFlightCount(), 2);
    }
    EXPECT_EQ(WebRequest::InFlightCount(), 1);
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "Request aborted");
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
    // Later frames must not advance the aborted request again or replace its error.
    RunFrames(2);
    EXPECT_EQ(aborted->Error(), "Request aborted");
}

TEST_F(WebRequestTest, TextsAreEscapedForUrls)
{
    // Letters, digits and "-._~" stay as they are, and other bytes become % and two hex digits.
    // The last case gives its length, 4, explicitly because it holds a zero byte that would
    // otherwise end the string.
    const struct
    {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"Az09-._~", "Az09-._~"},
        {"id&x=1 y", "id%26x%3D1%20y"},
        {"A/B:C?", "A%2FB%3AC%3F"},
        {std::string("\xC3\xA9\0!", 4), "%C3%A9%00%21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebRequest::Escape(c.text), c.escaped) << c.text;
    // A file URL keeps the slashes that Escape would encode, but a percent sign in the path still
    // becomes %25, so "%c" isn't taken for an escape.
    EXPECT_EQ(WebRequest::FileUrl("/tmp/a b/%c\xC3\xA9.bin"), "file:///tmp/a%20b/%25c%C3%A9.bin");
}

} // namespace
