#pragma once
// WebRequest: one GET over libcurl, the HTTP client of every part that downloads (the downloader, the package
// loaders, the sheet-data pull). A transfer started with Get or GetToFile never blocks the frame: every request in
// flight is advanced once a frame, after OnFrame, by a frame hook; routines poll IsDone() once a frame.
//
//   const Engine::Ptr<WebRequest> request = WebRequest::Get(url);
//   while (!request->IsDone()) co_await Engine::NextFrame{};
//   if (request->Succeeded()) Use(request->Text()); else Report(request->Error());
//
// GetBlocking runs one transfer to its end before it returns, on its own, without advancing the requests in flight.
//
// URLs may be http, https or file (http and https only for a request made web-only; a file URL must name a regular
// file); redirects are followed (at most 10 by default) to http and https only, so a server cannot point a request at
// a local file. Certificates are verified. A request counts as successful only when the whole body arrived (no less
// than its Content-Length), within its size limit, and the HTTP status is below 400; anything else is a failure
// described by the client's error text. Every request has a time limit, a body size limit and a low-speed limit
// (Options). Dropping the last reference to a request in flight aborts it. Main thread only.

#include "engine/base/Ptr.h"
#include "engine/base/RefObject.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

class WebRequest : public RefObject
{
public:
    // The largest body a request accepts by default, counted in decoded bytes (after any content encoding): in
    // memory, and written to a file.
    static constexpr uint64_t c_DefaultMaxBodyBytes = 64ull << 20;
    static constexpr uint64_t c_DefaultMaxFileBytes = 512ull << 20;

    // Limits and restrictions of one request. Start from DefaultOptions() to keep the process-wide time-outs.
    struct Options
    {
        // The whole transfer (0: the process-wide default, never "no limit").
        std::chrono::milliseconds timeout{30000};
        // Establishing the connection (0: bounded by `timeout` only).
        std::chrono::milliseconds connectTimeout{0};
        // Redirects followed before the request fails.
        long maxRedirects = 10;
        // http and https only, for callers that must never read a local file.
        bool webOnly = false;
        // The largest body, in decoded bytes (0: c_DefaultMaxBodyBytes, or c_DefaultMaxFileBytes for a file). A
        // larger reply fails with "Reply body over the limit of N bytes" and keeps nothing of the body.
        uint64_t maxBodyBytes = 0;
        // A transfer that moves fewer than `lowSpeedBytes` bytes a second for `lowSpeedTime` fails (a trickle).
        long lowSpeedBytes = 1;
        std::chrono::seconds lowSpeedTime{30};
        // GetToFile: the folder the file must lie in, links resolved (FileSystem's `within`); empty: anywhere.
        std::string fileRoot;
    };

    // Starts a GET of `url` whose body is kept in memory, with the default options or the given ones.
    static Ptr<WebRequest> Get(const std::string& url);
    static Ptr<WebRequest> Get(const std::string& url, const Options& options);
    // Starts a GET whose body is written to the file `path` (created or emptied first, never through a link at
    // `path`) as it arrives; on success the file is flushed to disk before the request reports done. The caller
    // picks the path and removes the file.
    static Ptr<WebRequest> GetToFile(const std::string& url, const std::string& path);
    static Ptr<WebRequest> GetToFile(const std::string& url, const std::string& path, const Options& options);
    // Runs a GET of `url` (body in memory) to its end and returns it done. NOTE: blocks the calling thread for up to
    // the time-outs of `options`; for the rare caller that must have the answer before it goes on.
    static Ptr<WebRequest> GetBlocking(const std::string& url, const Options& options);
    // A file:// URL of a local path ('%' escapes for characters URLs do not carry).
    static std::string FileUrl(const std::string& path);
    // `text` escaped for a query value: every byte but ASCII letters, digits and "-._~" becomes "%XX".
    static std::string Escape(std::string_view text);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return m_Url; }
    bool IsDone() const { return m_Done; }
    bool Succeeded() const { return m_Done && m_Error.empty(); }
    // The HTTP status (0 before a reply, and for file URLs).
    long ResponseCode() const { return m_ResponseCode; }
    // Empty unless the request failed: "Couldn't connect to server", "The requested URL returned error: 404"...
    const std::string& Error() const { return m_Error; }
    // The body received so far (nothing for a request written to a file, nor once the request failed).
    const std::string& Text() const { return m_Body; }
    // Ends the transfer now: done and failed with "Request aborted". Nothing once done.
    void Abort();

    // The options of Get and GetToFile without options, as set below.
    static Options DefaultOptions();
    // Time limit of the requests started from now on, in seconds for the whole transfer (0 or less: back to the
    // default, 30).
    static void SetTimeoutSeconds(float seconds);
    static float TimeoutSeconds();
    // Time limit to connect of the requests started from now on, in seconds (0: the whole-transfer limit only).
    // Default 0.
    static void SetConnectTimeoutSeconds(float seconds);
    static float ConnectTimeoutSeconds();
    // Advances every transfer in flight once (the frame hook calls it).
    static void Poll();
    static int InFlightCount();
    // Closes the connections kept open for reuse, when no request is in flight (the application going to the
    // background, a test server about to stop). Nothing otherwise.
    static void CloseIdleConnections();

    // Made through Get, GetToFile and GetBlocking only.
    WebRequest() = default;

private:
    static Ptr<WebRequest> Prepare(const std::string& url, const std::string* path, const Options& options);
    static Ptr<WebRequest> Start(const std::string& url, const std::string* path, const Options& options);
    static size_t Receive(char* data, size_t size, size_t count, void* self);
    void Finish(int code);
    void Detach();
    bool CloseFile(bool flush);
    // Why a transfer that curl saw through is still a failure (a body shorter than its Content-Length), or empty.
    std::string CheckComplete() const;

    std::string m_Url;
    std::string m_Body;
    std::string m_Error;
    std::string m_Path;
    int m_File = -1;
    bool m_WriteFailed = false;
    std::string m_WriteError;
    uint64_t m_MaxBody = c_DefaultMaxBodyBytes;
    uint64_t m_Received = 0;
    bool m_TooLarge = false;
    void* m_Easy = nullptr;
    bool m_InFlight = false;
    char m_ErrorBuffer[256] = {};
    long m_ResponseCode = 0;
    bool m_Done = false;
};

} // namespace Engine
