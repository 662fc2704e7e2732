/*
 * Listens on a loopback port and serves one connection at a time on a single thread: it reads to
 * the end of the request's headers, sends the stored reply and closes. The waits for a connection
 * and for request bytes poll in steps of 20 ms and check the running flag, which is how Stop()
 * ends the thread.
 */
#include "tests/support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace QuorvaneTest
{

RawHttpServer::RawHttpServer(std::string reply) : m_Reply(std::move(reply)) {}

RawHttpServer::~RawHttpServer()
{
    Stop();
}

bool RawHttpServer::Start()
{
    m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Listener < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks one and getsockname reads it back. On failure
    // the socket stays open until Stop() closes it.
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_Listener, 16) != 0 || ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_Port = ntohs(address.sin_port);
    // Set before the thread starts, or Serve() could find it false and return at once.
    m_Running = true;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void RawHttpServer::Stop()
{
    // The thread is joined before the listener is closed, so it does not poll a descriptor that is
    // closed or reused.
    m_Running = false;
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Listener >= 0) ::close(m_Listener);
    m_Listener = -1;
}

std::string RawHttpServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/";
}

void RawHttpServer::Serve()
{
    while (m_Running)
    {
        pollfd listener{m_Listener, POLLIN, 0};
        if (::poll(&listener, 1, 20) <= 0) continue;
        const int client = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // The request up to its blank line (GET has no body), then the canned reply.
        std::string request;
        char buffer[4096];
        // The blank line may arrive split over two reads, so the whole text so far is searched.
        while (m_Running && request.find("\r\n\r\n") == std::string::npos)
        {
            pollfd in{client, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        size_t sent = 0;
        while (sent < m_Reply.size())
        {
            // One send may take only part of the reply. MSG_NOSIGNAL turns a closed peer into an
            // error instead of a signal that would end the process.
            const ssize_t n = ::send(client, m_Reply.data() + sent, m_Reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

} // namespace QuorvaneTest
