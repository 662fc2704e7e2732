/*
 * Screens links byte by byte and starts the desktop's opener for them. Refusal tests the raw bytes
 * first and the scheme last, while Launch does no checking of its own and relies on the caller
 * having asked Refusal. Refusal and Printable share the same control character tests, so what one
 * refuses as a control character the other escapes. Launch prepares the child's files and signals,
 * spawns it and hands its pid to Reap; nothing is kept between calls.
 */
#include "engine/runtime/UrlOpener.h"

#include "engine/runtime/Console.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Engine
{

namespace
{

constexpr std::array<std::string_view, 4> c_AllowedSchemes = {"http", "https", "mailto", "market"};

// Plain range tests, unlike isalpha, do not depend on the locale and accept a negative char.
bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes an unsigned char because a UTF-8 byte such as 0xc3 would be negative as a signed char and
// pass for a value below 0x20.
bool IsC0OrDelete(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}
// U+0080 to U+009F in UTF-8.
bool IsC1At(std::string_view text, size_t i)
{
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xc2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

// The scheme before the first ':' in lower case; nothing when the link has no well-formed one.
std::optional<std::string> SchemeOf(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(url[0])) return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = url[i];
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        scheme += AsciiLower(c);
    }
    return scheme;
}

// Waits for the child off the main thread, so that it never stays a zombie and the frame never waits.
void Reap(pid_t pid)
{
    // The thread constructor throws when no thread can be started. The opener already runs by
    // then, so this is only a warning and Launch still returns true.
    try
    {
        std::thread(
            [pid]
            {
                int status = 0;
                // A signal may interrupt the wait, so only EINTR repeats it; any other error ends
                // the thread.
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                {
                }
            })
            .detach();
    }
    catch (const std::system_error& e)
    {
        Console::LogWarning(std::string("Application.OpenURL() - the opener will not be reaped: ") + e.what());
    }
}

} // namespace

std::optional<std::string> UrlOpener::Refusal(std::string_view url)
{
    if (url.empty()) return "the link is empty";
    if (url.front() == '-') return "a link may not begin with '-'";
    for (size_t i = 0; i < url.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ' ') return "a link may not hold a blank";
        if (IsC0OrDelete(c) || IsC1At(url, i)) return "a link may not hold a control character";
    }
    const std::optional<std::string> scheme = SchemeOf(url);
    // An empty optional equals no entry, so a link without a scheme falls through to the refusal
    // below.
    for (const std::string_view allowed : c_AllowedSchemes)
        if (scheme == allowed) return std::nullopt;
    return "only http, https, mailto and market links open";
}

std::string UrlOpener::Printable(std::string_view url)
{
    static constexpr char c_Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(url[i]);
        if (IsC0OrDelete(c) || IsC1At(url, i))
        {
            // A C1 character takes two bytes: ++i steps over the 0xc2 and the second byte alone is
            // written, so c2 85 becomes \x85. A newline becomes \x0a.
            const auto code = IsC1At(url, i) ? static_cast<unsigned char>(url[++i]) : c;
            out += "\\x";
            out += c_Hex[code >> 4];
            out += c_Hex[code & 0xf];
        }
        else
            out += url[i];
    }
    return out;
}

bool UrlOpener::Launch(const std::string& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // From here on every way out must destroy what was already initialised.
    if (posix_spawnattr_init(&attributes) != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // The opener gets no input of ours and none of our files, sockets or pipes.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Closes descriptors from 3 upwards; standard output and error stay shared with the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Signals we block or ignore (a headless run handles its own) are the opener's to take.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&defaults, sig);
    // An ignored signal would stay ignored across exec, so these are put back to their defaults.
    // Mask and defaults only take effect through the flags set next.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv needs writable char pointers, hence the local copies, which must outlive the spawn
    // call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. Success means only that the
    // opener started, not that it opened the link.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        Console::LogError("Application.OpenURL() failed - xdg-open did not start: " +
                          std::string(std::strerror(error)));
        return false;
    }
    Reap(pid);
    return true;
}

} // namespace Engine
