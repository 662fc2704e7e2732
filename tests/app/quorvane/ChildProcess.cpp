/*
 * Starts a program with its standard output and error on two pipes and collects what it writes. No
 * thread reads in the background: text arrives only while WaitForLine or Wait runs Pump, so a
 * child that fills a pipe blocks until one of them is called. Terminate sends SIGTERM and then
 * relies on Wait, and the destructor kills and reaps a child that is still unreaped. A descriptor
 * set to -1 marks a closed stream.
 */
#include "tests/app/quorvane/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace QuorvaneTest
{

namespace
{
using Clock = std::chrono::steady_clock;

int RemainingMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0, because a negative timeout would make poll wait without end.
    return left <= 0 ? 0 : static_cast<int>(left);
}
// `name` itself when it holds a slash, else the first executable of that name on PATH.
std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // For /usr/bin:/bin the pieces start at 0 and 9; start then becomes 14, past the size of 13,
    // and the loop ends.
    for (size_t start = 0; start <= folders.size();)
    {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return name;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment)
{
    if (argv.empty()) return;
    // Everything the child needs is built before fork: between fork and exec only async-signal-safe calls.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Overridden names are left out so that the child does not get two entries for one name;
        // an override without a value thus removes the variable.
        if (!environment.count(name)) variables.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        if (value) variables.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    args[0] = FindProgram(args[0]);
    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec drops the child's extra pipe ends at execve; the copies dup2 makes on 1 and 2
    // do not carry the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0)
    {
        close(out[0]);
        close(out[1]);
        return;
    }
    m_Pid = fork();
    if (m_Pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the stream.
    close(out[1]);
    close(err[1]);
    m_Out = out[0];
    m_Err = err[0];
    if (m_Pid < 0)
    {
        close(m_Out);
        close(m_Err);
        m_Out = m_Err = -1;
    }
}

ChildProcess::~ChildProcess()
{
    // A reaped pid may belong to another process by now, so it must not be signalled.
    if (m_Pid > 0 && !m_Reaped)
    {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_Out >= 0) close(m_Out);
    if (m_Err >= 0) close(m_Err);
}

std::optional<int> ChildProcess::Terminate(std::chrono::milliseconds timeout)
{
    if (m_Pid <= 0 || m_Reaped) return std::nullopt;
    kill(m_Pid, SIGTERM);
    return Wait(timeout);
}

bool ChildProcess::Pump(Clock::time_point deadline)
{
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : {m_Out, m_Err})
        if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    if (count == 0) return false;
    const int ready = poll(fds, count, RemainingMilliseconds(deadline));
    if (ready < 0 && errno != EINTR) return false;
    for (nfds_t i = 0; i < count; ++i)
    {
        // A hang-up may come without POLLIN, and it takes a read returning 0 to close the
        // descriptor.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        int& fd = fds[i].fd == m_Out ? m_Out : m_Err;
        std::string& text = fds[i].fd == m_Out ? m_Output : m_Errors;
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
        {
            close(fd);
            fd = -1;
        }
    }
    return m_Out >= 0 || m_Err >= 0;
}

bool ChildProcess::WaitForLine(const std::string& part, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;)
    {
        // Whole lines only, from the first one not yet searched.
        for (size_t end = m_Output.find('\n', m_Scanned); end != std::string::npos;
             end = m_Output.find('\n', m_Scanned))
        {
            const bool found = m_Output.substr(m_Scanned, end - m_Scanned).find(part) != std::string::npos;
            // Moving on before the return makes the next call start after the matching line, so
            // lines must be asked for in the order they are written.
            m_Scanned = end + 1;
            if (found) return true;
        }
        // Tested after the scan, so text already collected is searched even with a timeout of 0.
        if (Clock::now() >= deadline || m_Out < 0) return false;
        if (!Pump(deadline) && m_Out < 0) return false;
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    if (m_Pid <= 0) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    // Draining comes first, since a child blocked on a full pipe could not exit.
    while (Pump(deadline) && Clock::now() < deadline)
    {
    }
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(m_Pid, &status, WNOHANG);
        if (done == m_Pid) break;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_Reaped = true;
    // A child ended by a signal is reaped but has no exit code, so the result is the same as for a
    // timeout.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace QuorvaneTest
