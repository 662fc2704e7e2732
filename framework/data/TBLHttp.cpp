/*
 * Wraps libcurl handles in owners that free them and turns each outcome into a Result. Request
 * sets up one GET and gathers its body; Get runs it to the end on the spot, while Transfer puts
 * the same Request into a multi handle that Poll drives piece by piece. Both read the outcome
 * through Request::Finish. A handle that could not be made becomes a failed Result.
 */
#include "framework/data/TBLHttp.h"

#include "engine/base/Number.h"

#include <curl/curl.h>

#include <cstdint>
#include <mutex>

namespace Lib::Tablora::TBLHttp
{

namespace
{
// libcurl's global set-up must come before its other calls; call_once keeps it to a single run
// even when first uses coincide.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl calls this for each piece of the body, which is not null-terminated; returning a count
// other than the one given would abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// libcurl keeps the addresses of error and body, so a Request must stay where it was built; hence
// no copies.
struct Request
{
    CURL* handle = nullptr;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};

    Request(const std::string& url, const Limits& limits)
    {
        GlobalInit();
        handle = curl_easy_init();
        if (!handle) return;
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        // No signals: time-outs must not rely on SIGALRM, which the game does not own.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    }
    ~Request()
    {
        if (handle) curl_easy_cleanup(handle);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Call it once, after the transfer has ended, since it moves the body out. libcurl reports an
    // HTTP error status as a completed transfer, so the status is checked separately: 404 gives
    // "HTTP 404", 204 passes.
    Result Finish(CURLcode code)
    {
        Result result;
        if (code != CURLE_OK)
        {
            result.error = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
            return result;
        }
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400)
        {
            result.error = "HTTP " + Engine::Number::ToString(static_cast<int64_t>(status));
            return result;
        }
        result.ok = true;
        result.body = std::move(body);
        return result;
    }
};

Result NoHandle()
{
    Result result;
    result.error = "Cannot start an HTTP request";
    return result;
}
} // namespace

Result Get(const std::string& url, const Limits& limits)
{
    Request request(url, limits);
    if (!request.handle) return NoHandle();
    return request.Finish(curl_easy_perform(request.handle));
}

struct Transfer::State
{
    Request request;
    CURLM* multi = nullptr;
    bool added = false;

    State(const std::string& url, const Limits& limits) : request(url, limits)
    {
        multi = curl_multi_init();
        added = multi && request.handle && curl_multi_add_handle(multi, request.handle) == CURLM_OK;
    }
    // The order matters: the easy handle leaves the multi handle before that is cleaned up, and
    // request, being a member, frees it only after this body.
    ~State()
    {
        if (added) curl_multi_remove_handle(multi, request.handle);
        if (multi) curl_multi_cleanup(multi);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

Transfer::Transfer(const std::string& url, const Limits& limits) : m_State(std::make_unique<State>(url, limits)) {}

Transfer::~Transfer() = default;

bool Transfer::Poll(Result& result)
{
    State& s = *m_State;
    if (!s.added)
    {
        result = NoHandle();
        return true;
    }
    int running = 0;
    if (curl_multi_perform(s.multi, &running) != CURLM_OK)
    {
        result.ok = false;
        result.error = "HTTP transfer failed";
        return true;
    }
    // Nothing running means the transfer has ended, well or not; the queued message carries the
    // code that tells which.
    if (running > 0) return false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(s.multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == s.request.handle)
        {
            result = s.request.Finish(message->data.result);
            return true;
        }
    result.ok = false;
    result.error = "HTTP transfer ended without a result";
    return true;
}

std::string Escape(std::string_view text)
{
    GlobalInit();
    // libcurl takes the length as an int, so longer text gives an empty result, as does a failed
    // escape.
    if (text.size() > static_cast<size_t>(INT32_MAX)) return std::string();
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return std::string();
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

} // namespace Lib::Tablora::TBLHttp
