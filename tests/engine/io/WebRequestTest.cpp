#include "engine/io/WebRequest.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <thread>

using Engine::WebRequest;
using testing::HasSubstr;
using namespace std::chrono_literals;

namespace
{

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
                            for (int i = 0; i < 500 && m_Server.Running(); ++i)
                                std::this_thread::sleep_for(10ms);
                            response.set_content("too late", "text/plain");
                        });
        m_Server.Handle("/to-file", [](const httplib::Request&, httplib::Response& response)
                        { response.set_redirect("file:///etc/hostname"); });
        m_Server.Handle("/loop",
                        [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        m_Server.Handle("/hop",
                        [](const httplib::Request& request, httplib::Response& response)
                        {
                            const int left = request.has_param("n") ? std::stoi(request.get_param_value("n")) : 0;
                            if (left > 0)
                                response.set_redirect("/hop?n=" + std::to_string(left - 1));
                            else
                                response.set_content("arrived", "text/plain");
                        });
        EXPECT_TRUE(m_Server.Start());
    }
    ~WebRequestTest() override { WebRequest::CloseIdleConnections(); }

    std::string Url(const std::string& path) const { return m_Server.BaseUrl() + path; }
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
        if (blocking) return WebRequest::GetBlocking(url, options);
        Engine::Ptr<WebRequest> request = WebRequest::Get(url, options);
        EXPECT_TRUE(Await(request)) << url;
        return request;
    }

    QuorvaneTest::LoopbackHttpServer m_Server;
};

TEST_F(WebRequestTest, OutcomesAreTheSamePolledOrBlocking)
{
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
            EXPECT_EQ(WebRequest::InFlightCount(), 0);
        }
}

TEST_F(WebRequestTest, AStalledReplyEndsAtTheTimeOut)
{
    WebRequest::Options options = WebRequest::DefaultOptions();
    options.timeout = 300ms;
    options.connectTimeout = 200ms;
    for (const bool blocking : {false, true})
    {
        const auto started = std::chrono::steady_clock::now();
        const Engine::Ptr<WebRequest> request = Run(Url("silent"), options, blocking);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_THAT(request->Error(), HasSubstr("timed out")) << "blocking " << blocking;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "the server stalls for five seconds";
    }
}

TEST_F(WebRequestTest, DefaultTimeOutsApplyToRequestsStartedLater)
{
    EXPECT_EQ(WebRequest::DefaultOptions().timeout, 30000ms);
    EXPECT_EQ(WebRequest::DefaultOptions().connectTimeout, 0ms);
    WebRequest::SetTimeoutSeconds(0.3f);
    WebRequest::SetConnectTimeoutSeconds(0.0001f);
    EXPECT_EQ(WebRequest::DefaultOptions().timeout, 300ms);
    EXPECT_EQ(WebRequest::DefaultOptions().connectTimeout, 1ms) << "a tiny limit is not 'no limit'";
    WebRequest::SetConnectTimeoutSeconds(-1);
    EXPECT_EQ(WebRequest::ConnectTimeoutSeconds(), 0.0f);

    const Engine::Ptr<WebRequest> stalled = WebRequest::Get(Url("silent"));
    WebRequest::SetTimeoutSeconds(30);
    ASSERT_TRUE(Await(stalled, 3.0));
    EXPECT_THAT(stalled->Error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, ABlockingRequestLeavesTheRequestsInFlightAlone)
{
    const Engine::Ptr<WebRequest> polled = WebRequest::Get(Url("data"));
    std::this_thread::sleep_for(50ms);
    const Engine::Ptr<WebRequest> blocking = WebRequest::GetBlocking(Url("data"), WebRequest::DefaultOptions());
    EXPECT_TRUE(blocking->Succeeded());
    EXPECT_FALSE(polled->IsDone()) << "only the frame hook advances it";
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
    fewRedirects.maxRedirects = 2;

    const Engine::Ptr<WebRequest> file = Run(WebRequest::FileUrl(path), WebRequest::DefaultOptions(), false);
    EXPECT_TRUE(file->Succeeded()) << file->Error();
    EXPECT_EQ(file->Text(), "local words");
    EXPECT_EQ(file->ResponseCode(), 0);

    for (const bool blocking : {false, true})
    {
        const Engine::Ptr<WebRequest> refusedFile = Run(WebRequest::FileUrl(path), webOnly, blocking);
        EXPECT_FALSE(refusedFile->Succeeded());
        EXPECT_EQ(refusedFile->Text(), "");
        EXPECT_THAT(refusedFile->Error(), HasSubstr("file"));

        const Engine::Ptr<WebRequest> redirectToFile = Run(Url("to-file"), WebRequest::DefaultOptions(), blocking);
        EXPECT_FALSE(redirectToFile->Succeeded());
        EXPECT_EQ(redirectToFile->Text(), "");

        const Engine::Ptr<WebRequest> loop = Run(Url("loop"), WebRequest::DefaultOptions(), blocking);
        EXPECT_THAT(loop->Error(), HasSubstr("Maximum (10) redirects followed"));
        EXPECT_FALSE(Run(Url("hop?n=3"), fewRedirects, blocking)->Succeeded());
        EXPECT_TRUE(Run(Url("hop?n=2"), fewRedirects, blocking)->Succeeded());
    }
}

TEST_F(WebRequestTest, AbortingOrDroppingARequestEndsItsTransfer)
{
    const Engine::Ptr<WebRequest> aborted = WebRequest::Get(Url("silent"));
    {
        const Engine::Ptr<WebRequest> dropped = WebRequest::Get(Url("silent"));
        EXPECT_EQ(WebRequest::InFlightCount(), 2);
    }
    EXPECT_EQ(WebRequest::InFlightCount(), 1);
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "Request aborted");
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
    RunFrames(2);
    EXPECT_EQ(aborted->Error(), "Request aborted");
}

TEST_F(WebRequestTest, TextsAreEscapedForUrls)
{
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
    EXPECT_EQ(WebRequest::FileUrl("/tmp/a b/%c\xC3\xA9.bin"), "file:///tmp/a%20b/%25c%C3%A9.bin");
}

} // namespace
