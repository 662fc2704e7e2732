#pragma once
// The platform console: information, warning and error levels. Lines go to standard output (information) or standard
// error (warning, error) unless muted, and to every listener, so tests can observe them.

#include "engine/base/Event.h"
#include "engine/base/Ptr.h"

#include <string>
#include <string_view>

namespace Engine
{

class Object;

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

class Console
{
public:
    // `context` is the engine object the line is about (may be null).
    static void Log(std::string_view text, const Ptr<Object>& context = nullptr);
    static void LogWarning(std::string_view text, const Ptr<Object>& context = nullptr);
    static void LogError(std::string_view text, const Ptr<Object>& context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Ptr<Object>& context = nullptr);
    // An exception caught by a frame guard: its text and stack trace at the error level.
    static void LogException(const std::exception& e, const Ptr<Object>& context = nullptr);

    // The debugger break of the platform. No debugger is attached in our builds: the request is only counted.
    static void Break();
    static int BreakCount();

    // Listeners get every line, muted or not. The text is transient: copy it to keep it.
    using Listener = Delegate<void(LogLevel, const std::string&, const Ptr<Object>&)>;
    static Event<LogLevel, const std::string&, const Ptr<Object>&>& OnLine();

    // Stops printing to the standard streams (tests mute the console and read the listeners instead).
    static void SetMuted(bool muted);
    static bool Muted();

    static void ResetForTests();
};

} // namespace Engine
