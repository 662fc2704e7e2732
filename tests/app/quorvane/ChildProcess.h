#pragma once
// A program started by a test, with its own environment, its standard output and error read through pipes. The
// process is killed (SIGKILL) and reaped when the object goes, if it is still running.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace QuorvaneTest
{

class ChildProcess
{
public:
    // Environment changes: a value sets the variable, nullopt removes it; the rest is the test's own environment.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Starts `argv[0]` (a path, or a name looked up on PATH) with `argv`. Started() is false when it could not be.
    ChildProcess(const std::vector<std::string>& argv, const Environment& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    // Reads standard output until a line containing `part` arrives; false when the output ends or the time runs out.
    bool WaitForLine(const std::string& part, std::chrono::milliseconds timeout);
    // Waits for the process to end, reading what is left of its output; its exit status, or nullopt when it did not
    // end in time or ended by a signal.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    // Asks the process to end (SIGTERM) and waits for it as Wait does.
    std::optional<int> Terminate(std::chrono::milliseconds timeout);

    // Everything read so far.
    const std::string& Output() const { return m_Output; }
    const std::string& Errors() const { return m_Errors; }

private:
    // Reads what the pipes have until `deadline`; false once both are closed.
    bool Pump(std::chrono::steady_clock::time_point deadline);

    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Err = -1;
    std::string m_Output;
    std::string m_Errors;
    size_t m_Scanned = 0; // the output before this was searched for lines
    bool m_Reaped = false;
};

} // namespace QuorvaneTest
