/*
 * Checks the test suite's own HTTP server with a real curl client, covering canned answers, the
 * request count and a port where nothing listens.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

namespace
{

// Must return the full byte count, since curl treats any other number as a write error and aborts.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

long Get(const std::string& url, std::string& body)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    // Stays 0 when the transfer fails, which no HTTP answer uses.
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

TEST(LoopbackHttpServerTest, AnswersOnLoopbackAndRefusesOnAnUnusedPort)
{
    QuorvaneTest::LoopbackHttpServer server;
    server.Answer("/data", 200, "{\"a\":1}");
    server.Answer("/missing", 404, "no");
    ASSERT_TRUE(server.Start());
    std::string body;
    // The answer is matched by path; the query is ignored.
    EXPECT_EQ(Get(server.BaseUrl() + "data?x=1", body), 200);
    EXPECT_EQ(body, "{\"a\":1}");
    body.clear();
    EXPECT_EQ(Get(server.BaseUrl() + "missing", body), 404);
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(QuorvaneTest::LoopbackHttpServer::UnusedPort()) + "/", body), 0);
}

} // namespace
