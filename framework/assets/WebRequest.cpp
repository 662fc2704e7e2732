/*
 * Runs HTTP and file GETs without blocking, on one curl multi handle shared by all requests. Start
 * sets up an easy handle, adds it to the multi handle and lists the request as in flight. Once a
 * frame Poll lets curl move the transfers on; data arrives through Receive, and each ended
 * transfer goes to Finish. Finish, Abort and the destructor all release the handle through Detach,
 * so curl keeps no pointer to a request that is gone.
 */
#include "framework/assets/WebRequest.h"

#include "engine/runtime/FrameHooks.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace QBTools
{

namespace
{

// State shared by all requests. The inFlight pointers do not own: a request stays listed until
// Detach removes it. A hook of 0 means that the frame hook has not been added yet.
struct MultiState
{
    CURLM* multi = nullptr;
    std::vector<WebRequest*> inFlight;
    float timeoutSeconds = 30.0f;
    int hook = 0;
};

// Never destroyed: requests may still be in flight when the process ends, held by routine frames that outlive
// every other process-wide object.
MultiState& State()
{
    static MultiState* state = []
    {
        // Has to come before any other curl call; the static initialiser makes it run once.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* s = new MultiState();
        s->multi = curl_multi_init();
        return s;
    }();
    return *state;
}

} // namespace

Engine::Ptr<WebRequest> WebRequest::Get(const std::string& url)
{
    return Start(url, nullptr);
}

Engine::Ptr<WebRequest> WebRequest::GetToFile(const std::string& url, const std::string& path)
{
    return Start(url, &path);
}

std::string WebRequest::FileUrl(const std::string& path)
{
    static constexpr char c_Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c))
            url.push_back(c);
        else
        {
            url.push_back('%');
            url.push_back(c_Hex[byte >> 4]);
            url.push_back(c_Hex[byte & 0x0F]);
        }
    }
    return url;
}

// Does not return null on failure: the request comes back already done with its error set, so
// callers handle a failed start like a failed transfer.
Engine::Ptr<WebRequest> WebRequest::Start(const std::string& url, const std::string* path)
{
    MultiState& s = State();
    auto request = Engine::New<WebRequest>();
    request->m_Url = url;
    if (path)
    {
        request->m_Path = *path;
        request->m_File = std::fopen(path->c_str(), "wb");
        if (!request->m_File)
        {
            request->m_Done = true;
            request->m_Error =
                "Failed writing received data to disk: cannot open '" + *path + "' (" + std::strerror(errno) + ")";
            return Engine::Ptr<WebRequest>(std::move(request));
        }
    }
    CURL* easy = curl_easy_init();
    if (!easy || !s.multi)
    {
        if (easy) curl_easy_cleanup(easy);
        request->CloseFile();
        request->m_Done = true;
        request->m_Error = "The HTTP client could not be started";
        return Engine::Ptr<WebRequest>(std::move(request));
    }
    request->m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Makes a status of 400 or above end as an error; otherwise the server's error page would
    // count as a successful body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // curl writes here during the transfer, so the buffer has to live as long as the handle and
    // hold at least CURL_ERROR_SIZE bytes.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // Lets Poll get from a finished easy handle back to its request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // Rounded up because curl reads 0 as no limit: 0.0005 seconds is 0.5 ms and becomes 1, where
    // truncation would remove the limit.
    if (s.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(s.timeoutSeconds * 1000.0f)));
    if (curl_multi_add_handle(s.multi, easy) != CURLM_OK)
    {
        request->Finish(CURLE_FAILED_INIT);
        return Engine::Ptr<WebRequest>(std::move(request));
    }
    s.inFlight.push_back(request.get());
    // Added with the first transfer and kept from then on; Poll returns early while nothing is in
    // flight.
    if (s.hook == 0) s.hook = Engine::FrameHooks::Add(Engine::FramePhase::AfterFrame, &WebRequest::Poll);
    return Engine::Ptr<WebRequest>(std::move(request));
}

// Called by curl from within Poll, possibly many times per body. Returning any number other than
// the bytes offered makes curl stop the transfer.
size_t WebRequest::Receive(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<WebRequest*>(self);
    const size_t bytes = size * count;
    if (!request->m_File)
    {
        request->m_Body.append(data, bytes);
        return bytes;
    }
    if (std::fwrite(data, 1, bytes, request->m_File) != bytes)
    {
        request->m_WriteFailed = true;
        return 0; // curl ends the transfer with a write error
    }
    return bytes;
}

void WebRequest::Poll()
{
    MultiState& s = State();
    if (s.inFlight.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(s.multi, &left))
    {
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // The result is read from the message before Finish runs, because removing the easy handle
        // invalidates the message.
        if (owner) reinterpret_cast<WebRequest*>(owner)->Finish(message->data.result);
    }
}

int WebRequest::InFlightCount()
{
    return static_cast<int>(State().inFlight.size());
}

void WebRequest::CloseIdleConnections()
{
    MultiState& s = State();
    if (!s.inFlight.empty() || !s.multi) return;
    // Idle connections belong to the multi handle, so replacing it closes them. This requires that
    // no easy handle is still attached, hence the test above.
    curl_multi_cleanup(s.multi);
    s.multi = curl_multi_init();
}

void WebRequest::SetTimeoutSeconds(float seconds)
{
    // Negative values and NaN fail the comparison and become 0, meaning no limit.
    State().timeoutSeconds = seconds > 0 ? seconds : 0.0f;
}

float WebRequest::TimeoutSeconds()
{
    return State().timeoutSeconds;
}

bool WebRequest::CloseFile()
{
    if (!m_File) return true;
    // A body that is not on the disk is not downloaded.
    bool ok = std::fflush(m_File) == 0 && ::fsync(::fileno(m_File)) == 0;
    // fclose is the left operand so that it runs even after a failed flush; the other order would
    // leak the file.
    ok = std::fclose(m_File) == 0 && ok;
    m_File = nullptr;
    return ok;
}

// The order matters: the status must be read before Detach frees the handle, and the file closed
// before success is decided, since a failed flush turns a completed transfer into an error.
void WebRequest::Finish(int code)
{
    if (m_Easy) curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_RESPONSE_CODE, &m_ResponseCode);
    Detach();
    const bool closed = CloseFile();
    m_Done = true;
    if (code != CURLE_OK)
    {
        m_Error = m_ErrorBuffer[0] ? std::string(m_ErrorBuffer) : curl_easy_strerror(static_cast<CURLcode>(code));
        if (m_WriteFailed) m_Error += " ('" + m_Path + "')";
    }
    else if (!closed)
        m_Error = "Failed writing received data to disk ('" + m_Path + "')";
}

// Can be called repeatedly, as a null handle returns at once. The easy handle has to leave the
// multi handle before it is cleaned up.
void WebRequest::Detach()
{
    if (!m_Easy) return;
    MultiState& s = State();
    curl_multi_remove_handle(s.multi, static_cast<CURL*>(m_Easy));
    curl_easy_cleanup(static_cast<CURL*>(m_Easy));
    m_Easy = nullptr;
    std::erase(s.inFlight, this);
}

void WebRequest::Abort()
{
    if (m_Done) return;
    Detach();
    CloseFile();
    m_Done = true;
    m_Error = "Request aborted";
}

WebRequest::~WebRequest()
{
    Detach();
    CloseFile();
}

} // namespace QBTools
