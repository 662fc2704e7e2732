/*
 * Downloads a URL with libcurl into memory or a file, either blocking or alongside other
 * transfers. Prepare sets up an easy handle; Start adds it to the shared multi handle, and a frame
 * hook runs Poll, which moves the transfers on and passes completed ones to Finish. GetBlocking
 * runs its handle directly and ends in Finish as well. Body bytes arrive in Receive, which
 * enforces the size limit. An ended request has m_Done set, and a failed one gives its reason in
 * m_Error. The shared state has no lock, so calls that use it must not overlap on several threads.
 */
#include "engine/io/WebRequest.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/FrameHooks.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace Engine
{

namespace
{

struct MultiState
{
    CURLM* multi = nullptr;
    // These pointers own nothing. Detach takes a request out, also from the destructor, so no
    // destroyed request stays listed.
    std::vector<WebRequest*> inFlight;
    float timeoutSeconds = 30.0f;
    float connectTimeoutSeconds = 0.0f;
    int hook = 0;
};

// Never destroyed: requests may still be in flight when the process ends, held by routine frames that outlive
// every other process-wide object.
MultiState& State()
{
    static MultiState* state = []
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* s = new MultiState();
        s->multi = curl_multi_init();
        return s;
    }();
    return *state;
}

// Rounded up, so that a tiny limit never becomes curl's "no limit".
std::chrono::milliseconds ToMilliseconds(float seconds)
{
    // Written as a negation so that NaN gives 0 too. As an example of the rounding, 0.0001 seconds
    // is 0.1 ms and becomes 1 ms.
    if (!(seconds > 0)) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000.0f)));
}

// A long may have just 32 bits, so the limit is capped at 0x7FFFFFFF ms, nearly 25 days. The
// result 0 means that no limit was given, and callers must handle it.
long ToCurlMilliseconds(std::chrono::milliseconds limit)
{
    if (limit.count() <= 0) return 0;
    return static_cast<long>(std::min<long long>(limit.count(), 0x7FFFFFFF));
}

std::string LimitText(uint64_t bytes)
{
    return "Reply body over the limit of " + std::to_string(bytes) + " bytes";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path of a file URL ("file:///a%20b" -> "/a b"), or nullopt for another scheme.
std::optional<std::string> FileUrlPath(std::string_view url)
{
    constexpr std::string_view c_Scheme = "file://";
    if (url.size() < c_Scheme.size()) return std::nullopt;
    // Schemes ignore case, so the URL's side is lowered; c_Scheme is lower case already. The cast
    // is needed because tolower is undefined for negative values.
    for (size_t i = 0; i < c_Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != c_Scheme[i]) return std::nullopt;
    url.remove_prefix(c_Scheme.size());
    if (const size_t slash = url.find('/'); slash != std::string_view::npos) url.remove_prefix(slash); // a host
    std::string path;
    for (size_t i = 0; i < url.size(); ++i)
    {
        // Both digits must lie inside the text, so the percent sign in "a%4" stands for itself.
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (url[i] == '%' && i + 2 < url.size() && HexDigit(url[i + 1]) >= 0 && HexDigit(url[i + 2]) >= 0)
        {
            path.push_back(static_cast<char>(HexDigit(url[i + 1]) * 16 + HexDigit(url[i + 2])));
            i += 2;
        }
        else if (url[i] == '?' || url[i] == '#')
            break;
        else
            path.push_back(url[i]);
    }
    return path;
}

// isalnum depends on the locale and may accept other bytes, which have to be escaped in a URL.
bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Appends `text` with every byte but ASCII letters, digits and those of `kept` as "%XX".
void AppendEscaped(std::string& out, std::string_view text, const char* kept)
{
    static constexpr char c_Hex[] = "0123456789ABCDEF";
    for (const char c : text)
    {
        // strchr also finds the null that ends `kept`, so a null byte in the text is ruled out
        // first and gets escaped.
        if (IsAsciiAlnum(c) || (c != '\0' && std::strchr(kept, c)))
            out.push_back(c);
        else
        {
            // As a signed char, a byte above 127 would be negative and give an index outside the
            // table.
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(c_Hex[byte >> 4]);
            out.push_back(c_Hex[byte & 0x0F]);
        }
    }
}

} // namespace

Ptr<WebRequest> WebRequest::Get(const std::string& url)
{
    return Start(url, nullptr, DefaultOptions());
}

Ptr<WebRequest> WebRequest::Get(const std::string& url, const Options& options)
{
    return Start(url, nullptr, options);
}

Ptr<WebRequest> WebRequest::GetToFile(const std::string& url, const std::string& path)
{
    return Start(url, &path, DefaultOptions());
}

Ptr<WebRequest> WebRequest::GetToFile(const std::string& url, const std::string& path, const Options& options)
{
    return Start(url, &path, options);
}

// Holds the calling thread until the transfer has ended. A failure is reported in the returned
// request, as for the other calls.
Ptr<WebRequest> WebRequest::GetBlocking(const std::string& url, const Options& options)
{
    Ptr<WebRequest> request = Prepare(url, nullptr, options);
    WebRequest* self = request.Get();
    // Its own easy transfer, outside the shared multi handle: the requests in flight neither advance nor finish.
    if (!self->m_Done) self->Finish(curl_easy_perform(static_cast<CURL*>(self->m_Easy)));
    return request;
}

std::string WebRequest::FileUrl(const std::string& path)
{
    std::string url = "file://";
    AppendEscaped(url, path, "/-._~");
    return url;
}

// The slash is escaped here, so the text can stand as a single part of a URL: "a/b" gives "a%2Fb".
std::string WebRequest::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, "-._~");
    return out;
}

// Sets up a request without starting it. A refused one is returned with m_Done and m_Error set,
// not as null, so callers must test m_Done before they use m_Easy.
Ptr<WebRequest> WebRequest::Prepare(const std::string& url, const std::string* path, const Options& options)
{
    State(); // curl_global_init before the first easy handle
    auto request = New<WebRequest>();
    request->m_Url = url;
    request->m_MaxBody = options.maxBodyBytes > 0 ? options.maxBodyBytes
                         : path                   ? c_DefaultMaxFileBytes
                                                  : c_DefaultMaxBodyBytes;
    // curl opens a FIFO or a device of a file URL and waits on it: only regular files are read.
    if (const std::optional<std::string> local = FileUrlPath(url);
        local && !options.webOnly && !FileSystem::IsFile(*local))
    {
        request->m_Done = true;
        request->m_Error = "Couldn't read a file:// file: '" + *local + "' is not a regular file";
        return Ptr<WebRequest>(std::move(request));
    }
    if (path)
    {
        request->m_Path = *path;
        std::string error;
        // This creates or empties the target before the transfer starts, so its old content is
        // gone even if the download fails.
        request->m_File = FileSystem::OpenForWriting(*path, &error, options.fileRoot);
        if (request->m_File < 0)
        {
            request->m_Done = true;
            request->m_Error = "Failed writing received data to disk: " + error;
            return Ptr<WebRequest>(std::move(request));
        }
    }
    CURL* easy = curl_easy_init();
    if (!easy)
    {
        request->CloseFile(false);
        request->m_Done = true;
        request->m_Error = "The HTTP client could not be started";
        return Ptr<WebRequest>(std::move(request));
    }
    request->m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // With webOnly, a file URL skips the test above and is refused by curl. Redirects are held to
    // the web schemes in both cases, so a reply cannot lead to a local file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.webOnly ? "http,https" : "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A reply status of 400 or above becomes a failed transfer instead of a body that holds an
    // error page.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // No signals: time-outs must not rely on SIGALRM, which the game does not own.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // curl keeps pointers into the request from here on, so the request must stay at its address
    // until Detach has freed the handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // A reply announced larger than the limit fails before its body; the decoded bytes are counted in Receive.
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<uint64_t>(request->m_MaxBody, std::numeric_limits<curl_off_t>::max())));
    if (options.lowSpeedBytes > 0 && options.lowSpeedTime.count() > 0)
    {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
    }
    // 0 is the default limit, never "no limit": a silent server must not hold a request for ever.
    const std::chrono::milliseconds timeout =
        options.timeout.count() > 0 ? options.timeout : ToMilliseconds(State().timeoutSeconds);
    // The floor of 1 ms is there because curl reads 0 as no limit at all. A connect limit of 0 is
    // left out below, which keeps curl's own default.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(ToCurlMilliseconds(timeout), 1L));
    if (const long connect = ToCurlMilliseconds(options.connectTimeout); connect > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect);
    return Ptr<WebRequest>(std::move(request));
}

Ptr<WebRequest> WebRequest::Start(const std::string& url, const std::string* path, const Options& options)
{
    Ptr<WebRequest> request = Prepare(url, path, options);
    WebRequest* self = request.Get();
    if (self->m_Done) return request;
    MultiState& s = State();
    if (!s.multi)
    {
        // m_InFlight is still false, so Detach frees the easy handle without using the null multi
        // handle.
        self->Detach();
        self->CloseFile(false);
        self->m_Done = true;
        self->m_Error = "The HTTP client could not be started";
        return request;
    }
    if (curl_multi_add_handle(s.multi, static_cast<CURL*>(self->m_Easy)) != CURLM_OK)
    {
        self->Finish(CURLE_FAILED_INIT);
        return request;
    }
    self->m_InFlight = true;
    s.inFlight.push_back(self);
    // The hook is added with the first transfer and stays; Poll returns at once while nothing is
    // in flight.
    if (s.hook == 0) s.hook = FrameHooks::Add(FramePhase::AfterFrame, &WebRequest::Poll);
    return request;
}

size_t WebRequest::Receive(char* data, size_t size, size_t count, void* self)
{
    auto* request = static_cast<WebRequest*>(self);
    // The test below subtracts because a sum could overflow. m_Received grows only after passing
    // it, so the difference cannot wrap. With a limit of 100 and 90 received, 10 more bytes pass
    // and 11 do not.
    const size_t bytes = size * count;
    // The limit counts what arrives after decoding, so a small compressed reply cannot grow without bound.
    if (bytes > request->m_MaxBody - request->m_Received)
    {
        request->m_TooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    request->m_Received += bytes;
    if (request->m_File < 0)
    {
        request->m_Body.append(data, bytes);
        return bytes;
    }
    // curl reports just that the callback failed, so the cause is kept in m_WriteError for Finish
    // to add.
    if (!FileSystem::WriteAll(request->m_File, std::string_view(data, bytes), request->m_Path, &request->m_WriteError))
    {
        request->m_WriteFailed = true;
        return 0;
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
        // Finish takes the easy handle off the multi handle, after which `message` is no longer
        // valid. Its result is therefore read for the call and not used again.
        if (owner) reinterpret_cast<WebRequest*>(owner)->Finish(message->data.result);
    }
}

int WebRequest::InFlightCount()
{
    return static_cast<int>(State().inFlight.size());
}

// Replacing the multi handle drops the connections it keeps for reuse. Running transfers depend on
// that handle, so with any in flight nothing happens.
void WebRequest::CloseIdleConnections()
{
    MultiState& s = State();
    if (!s.inFlight.empty() || !s.multi) return;
    curl_multi_cleanup(s.multi);
    s.multi = curl_multi_init();
}

WebRequest::Options WebRequest::DefaultOptions()
{
    const MultiState& s = State();
    Options options;
    options.timeout = ToMilliseconds(s.timeoutSeconds);
    options.connectTimeout = ToMilliseconds(s.connectTimeoutSeconds);
    return options;
}

// Zero, a negative number or NaN brings back 30 seconds. Requests already prepared keep their
// limit.
void WebRequest::SetTimeoutSeconds(float seconds)
{
    State().timeoutSeconds = seconds > 0 ? seconds : 30.0f;
}

float WebRequest::TimeoutSeconds()
{
    return State().timeoutSeconds;
}

void WebRequest::SetConnectTimeoutSeconds(float seconds)
{
    State().connectTimeoutSeconds = seconds > 0 ? seconds : 0.0f;
}

float WebRequest::ConnectTimeoutSeconds()
{
    return State().connectTimeoutSeconds;
}

// m_File becomes -1, so a later call, such as the destructor's after Finish, does nothing. An
// earlier write error is kept, as it came first.
bool WebRequest::CloseFile(bool flush)
{
    if (m_File < 0) return true;
    // A body that is not on the disk is not downloaded.
    std::string error;
    const bool ok = FileSystem::CloseFile(m_File, flush, m_Path, &error);
    m_File = -1;
    if (!ok && m_WriteError.empty()) m_WriteError = error;
    return ok;
}

// Needs the easy handle, so it must run before Detach. With 100 bytes announced and 60 received,
// it reports 40 remaining; an unknown length is -1 and is not judged.
std::string WebRequest::CheckComplete() const
{
    // curl stops at a closed connection when the length it was told cannot be trusted (it overflows, or says more
    // than the body that came): the body is short.
    curl_off_t announced = -1;
    curl_off_t received = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (announced >= 0 && received < announced)
        return "Transfer closed with " + std::to_string(announced - received) + " bytes remaining to read";
    return {};
}

// The order matters: the reply code and sizes are read while the handle exists, Detach then ends
// curl's use of the request, and the file is closed after that. Only a complete transfer is worth
// the wait for a flush.
void WebRequest::Finish(int code)
{
    std::string incomplete;
    if (m_Easy)
    {
        curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_RESPONSE_CODE, &m_ResponseCode);
        if (code == CURLE_OK) incomplete = CheckComplete();
    }
    Detach();
    const bool ok = code == CURLE_OK && incomplete.empty() && !m_TooLarge;
    const bool closed = CloseFile(ok);
    m_Done = true;
    // The size limit is tested first because Receive stops such a transfer through a write error,
    // which would otherwise be reported as the cause.
    if (m_TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        m_Error = LimitText(m_MaxBody);
    else if (code != CURLE_OK)
    {
        m_Error = m_ErrorBuffer[0] ? std::string(m_ErrorBuffer) : curl_easy_strerror(static_cast<CURLcode>(code));
        if (m_WriteFailed) m_Error += " (" + m_WriteError + ")";
    }
    else if (!incomplete.empty())
        m_Error = incomplete;
    else if (!closed)
        m_Error = "Failed writing received data to disk (" + m_WriteError + ")";
    // A body that did not all arrive is not kept.
    if (!m_Error.empty()) std::string().swap(m_Body);
}

// The multi handle must let go of the easy handle before that is freed. A second call finds m_Easy
// null and does nothing.
void WebRequest::Detach()
{
    if (!m_Easy) return;
    if (m_InFlight)
    {
        MultiState& s = State();
        curl_multi_remove_handle(s.multi, static_cast<CURL*>(m_Easy));
        std::erase(s.inFlight, this);
        m_InFlight = false;
    }
    curl_easy_cleanup(static_cast<CURL*>(m_Easy));
    m_Easy = nullptr;
}

// A finished request keeps its result. For one still running, the part of a file written so far
// stays on the disk.
void WebRequest::Abort()
{
    if (m_Done) return;
    Detach();
    CloseFile(false);
    m_Done = true;
    m_Error = "Request aborted";
}

// A request may be dropped in mid-transfer; detaching it first keeps curl from calling Receive on
// a destroyed object.
WebRequest::~WebRequest()
{
    Detach();
    CloseFile(false);
}

} // namespace Engine
