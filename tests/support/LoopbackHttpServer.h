#pragma once
// A real HTTP server on 127.0.0.1 for tests: routes answer with a status, a body and a content type, or with a
// handler that may stall (a slow or silent server). Starts on a free port; stops when the object goes.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace QuorvaneTest
{

class LoopbackHttpServer
{
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // A fixed answer for GET `path` (the path without the query).
    void Answer(const std::string& path, int status, std::string body,
                std::string contentType = "application/json");
    // A custom handler for GET `path`; it runs on the server's thread.
    void Handle(const std::string& path, std::function<void(const httplib::Request&, httplib::Response&)> handler);
    // Starts listening; call after the routes are set. Returns false when no port could be bound.
    bool Start();
    // Stops the server and waits for its thread (handlers that stall are released first).
    void Stop();

    int Port() const { return m_Port; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    // Requests served so far.
    int RequestCount() const { return m_Requests.load(); }
    // True until Stop(): a stalling handler can wait on it.
    bool Running() const { return m_Running.load(); }

    // A port on which nothing listens (bound and released at once), for refused connections.
    static int UnusedPort();

private:
    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    int m_Port = -1;
    std::atomic<int> m_Requests{0};
    std::atomic<bool> m_Running{false};
};

} // namespace QuorvaneTest
