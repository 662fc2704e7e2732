/*
 * Sends each line first to a standard stream, unless muted, and then to the listeners. The level
 * helpers and LogException all end in Write, the one place that prints and notifies. The
 * listeners, the muted flag and the break counter share one process-wide state.
 */
#include "engine/runtime/Console.h"

#include "engine/base/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Engine
{

namespace
{
struct ConsoleState
{
    Event<LogLevel, const std::string&, const Ptr<Object>&> onLine;
    // The variable's presence alone mutes, whatever its value, even "0". It is read once, when the
    // state is first used; SetMuted can override it afterwards.
    bool muted = std::getenv("QUORVANE_QUIET_CONSOLE") != nullptr;
    int64_t breaks = 0; // 64-bit inside; BreakCount clamps
};

ConsoleState& State()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static ConsoleState* state = new ConsoleState();
    return *state;
}
} // namespace

void Console::Log(std::string_view text, const Ptr<Object>& context) { Write(LogLevel::Info, text, context); }
void Console::LogWarning(std::string_view text, const Ptr<Object>& context)
{
    Write(LogLevel::Warning, text, context);
}
void Console::LogError(std::string_view text, const Ptr<Object>& context) { Write(LogLevel::Error, text, context); }

void Console::Write(LogLevel level, std::string_view text, const Ptr<Object>& context)
{
    ConsoleState& s = State();
    // Listeners take a std::string, so the view is copied once and serves both the stream and
    // them.
    const std::string line(text);
    if (!s.muted)
    {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        // Warnings and errors are pushed out at once, so they are not left in a buffer if the
        // process dies; information lines may wait there.
        if (level != LogLevel::Info)
            std::fflush(out);
    }
    s.onLine.Invoke(level, line, context);
}

void Console::LogException(const std::exception& e, const Ptr<Object>& context)
{
    std::string text;
    // Only the engine's own exception type carries a stack trace; any other gives just its what()
    // text.
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        text = ours->ToString() + "\n" + ours->StackTrace();
    else
        text = std::string("std::exception: ") + e.what();
    Write(LogLevel::Error, text, context);
}

void Console::Break() { ++State().breaks; }
int Console::BreakCount()
{
    // Past 2147483647 the count stays at that value instead of wrapping to a negative one.
    return static_cast<int>(std::min<int64_t>(State().breaks, 0x7FFFFFFF));
}

Event<LogLevel, const std::string&, const Ptr<Object>&>& Console::OnLine() { return State().onLine; }

void Console::SetMuted(bool muted) { State().muted = muted; }
bool Console::Muted() { return State().muted; }

void Console::ResetForTests()
{
    // The muted flag is left as it was.
    ConsoleState& s = State();
    s.onLine.Clear();
    s.breaks = 0;
}

} // namespace Engine
