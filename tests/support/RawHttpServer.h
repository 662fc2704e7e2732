#pragma once
// A server on 127.0.0.1 that answers every connection with the same bytes, exactly as given (a status line, headers
// and a body a real server would never send: a Content-Length that is false or overflows), then closes it. For the
// replies the loopback HTTP server cannot make.

#include <atomic>
#include <string>
#include <thread>

namespace QuorvaneTest
{

class RawHttpServer
{
public:
    explicit RawHttpServer(std::string reply);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    // Starts listening; false when no port could be bound.
    bool Start();
    void Stop();
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;

private:
    void Serve();

    std::string m_Reply;
    int m_Listener = -1;
    int m_Port = -1;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

} // namespace QuorvaneTest
