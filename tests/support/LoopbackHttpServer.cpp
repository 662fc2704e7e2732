/*
 * Runs an httplib server on its own thread and counts the GET requests that reach a registered
 * route. Routes are set first, Start() then binds a port and waits for the server's loop, and
 * Stop() ends the loop and joins the thread. The counter and the running flag are atomic because
 * handlers use them away from the test's thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorvaneTest
{

LoopbackHttpServer::LoopbackHttpServer() : m_Server(std::make_unique<httplib::Server>()) {}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Answer(const std::string& path, int status, std::string body, std::string contentType)
{
    // The lambda keeps its own copies of the answer, since it runs after this call has returned.
    m_Server->Get(path, [this, status, body, contentType](const httplib::Request&, httplib::Response& res) {
        ++m_Requests;
        res.status = status;
        res.set_content(body, contentType);
    });
}

void LoopbackHttpServer::Handle(const std::string& path,
                                std::function<void(const httplib::Request&, httplib::Response&)> handler)
{
    m_Server->Get(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
        ++m_Requests;
        handler(req, res);
    });
}

bool LoopbackHttpServer::Start()
{
    m_Port = m_Server->bind_to_any_port("127.0.0.1");
    if (m_Port <= 0)
        return false;
    // Set before the thread starts, so that a handler waiting on Running() does not see false
    // during an early request.
    m_Running = true;
    // The socket already listens once bound: a connection made before the thread accepts simply waits. The server
    // only honours stop() once its loop runs, so wait for that: a Stop() right after Start() would hang otherwise.
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
    for (int i = 0; i < 5000 && !m_Server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_Server->is_running();
}

void LoopbackHttpServer::Stop()
{
    // The flag falls first: a handler stalling on Running() has to return before the join can
    // finish.
    m_Running = false;
    if (m_Thread.joinable())
    {
        m_Server->stop();
        m_Thread.join();
    }
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }

int LoopbackHttpServer::UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // This value is returned when the system gives no port.
    int port = 1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace QuorvaneTest
