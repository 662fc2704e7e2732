#pragma once
// WebRequest: one GET over libcurl's multi interface, for the downloader and the package loaders. A transfer never
// blocks the frame: every request in flight is advanced once a frame, after OnFrame, by a frame hook; routines poll
// IsDone() once a frame.
//
//   const Engine::Ptr<WebRequest> request = WebRequest::Get(url);
//   while (!request->IsDone()) co_await Engine::NextFrame{};
//   if (request->Succeeded()) Use(request->Text()); else Report(request->Error());
//
// URLs may be http, https or file; redirects are followed (at most 10) to http and https only, so a server cannot
// point a request at a local file. Certificates are verified. A request counts as successful only when the whole
// body arrived and the HTTP status is below 400; anything else is a failure described by the client's error text.
// Dropping the last reference to a request in flight aborts it. Main thread only.

#include "engine/base/Ptr.h"
#include "engine/base/RefObject.h"

#include <cstdio>
#include <string>

namespace QBTools
{

class WebRequest : public Engine::RefObject
{
public:
    // Starts a GET of `url` whose body is kept in memory.
    static Engine::Ptr<WebRequest> Get(const std::string& url);
    // Starts a GET whose body is written to the file `path` (created or emptied first) as it arrives; on success the
    // file is flushed to disk before the request reports done. The caller picks the path and removes the file.
    static Engine::Ptr<WebRequest> GetToFile(const std::string& url, const std::string& path);
    // A file:// URL of a local path ('%' escapes for characters URLs do not carry).
    static std::string FileUrl(const std::string& path);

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
    // The body received so far (nothing for a request written to a file).
    const std::string& Text() const { return m_Body; }
    // Ends the transfer now: done and failed with "Request aborted". Nothing once done.
    void Abort();

    // Time limit of the requests started from now on, in seconds for the whole transfer (0: none). Default 30.
    static void SetTimeoutSeconds(float seconds);
    static float TimeoutSeconds();
    // Advances every transfer once (the frame hook calls it).
    static void Poll();
    static int InFlightCount();
    // Closes the connections kept open for reuse, when no request is in flight (the application going to the
    // background, a test server about to stop). Nothing otherwise.
    static void CloseIdleConnections();

    // Made through Get and GetToFile only.
    WebRequest() = default;

private:
    static Engine::Ptr<WebRequest> Start(const std::string& url, const std::string* path);
    static size_t Receive(char* data, size_t size, size_t count, void* self);
    void Finish(int code);
    void Detach();
    bool CloseFile();

    std::string m_Url;
    std::string m_Body;
    std::string m_Error;
    std::string m_Path;
    std::FILE* m_File = nullptr;
    bool m_WriteFailed = false;
    void* m_Easy = nullptr;
    char m_ErrorBuffer[256] = {};
    long m_ResponseCode = 0;
    bool m_Done = false;
};

} // namespace QBTools
