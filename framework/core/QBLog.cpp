/*
 * Funnels the log forms into InternalLog, which drops disabled types, writes one console line and
 * appends the text to a trace in memory. Collection forms first turn their values into indented
 * text through the mutually recursive Dump functions, while the joined forms build a single line
 * with separators. Settings and trace share one LogState, so a changed switch or separator applies
 * from the next call on. SaveLogs writes the trace to a file and works whatever types are enabled.
 */
#include "framework/core/QBLog.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Time.h"
#include "framework/data/files/IO.h"

#include <unordered_map>

namespace QBTools
{

namespace
{

struct LogState
{
    std::string trace;
    std::string projectName = "#####";
    // A type missing from this map counts as disabled, just like one stored as false.
    std::unordered_map<std::string, bool> types;
    std::string separator = " | ";
    std::string separatorSkipper = ": ";
    bool isLog = true;

    LogState()
    {
        // "Debug" is not among these, so the forms that log without a type print nothing until
        // EnableLogType("Debug", true) is called.
        for (const char* t : {"Warning", "Warnings", "Error", "Errors", "Exception", "Exceptions", "Infos", "Object"})
            types.emplace(t, true);
    }
};

LogState& State()
{
    // Built on the first call, so logging also works from static initialisers that run before this
    // file's own.
    static LogState state;
    return state;
}

bool Printable(const LogState& s, std::string_view type)
{
    if (!s.isLog)
        return false;
    // Uses find, not operator[], so asking about an unknown type does not add it to the map.
    const auto it = s.types.find(std::string(type));
    return it != s.types.end() && it->second;
}

// Drops the oldest whole lines once the trace passes its capacity, keeping about three quarters of it. When the cut
// falls inside the last line (one message larger than that), the newest part of that message is kept instead, cut at
// a character boundary, so the last lines before a failure are never lost.
void CapTrace(std::string& trace)
{
    if (trace.size() <= QBLog::c_TraceCapacity)
        return;
    // Cutting to three quarters leaves room for about 1 MiB of new text before the next costly
    // erase from the front. For a trace of 4194400 bytes, 3145728 are kept, so cut starts at
    // 1048672 and then moves forward to a line start.
    size_t cut = trace.size() - QBLog::c_TraceCapacity * 3 / 4;
    const size_t lineEnd = trace.find('\n', cut);
    // Trace entries end with a line feed, so a match on the very last byte would erase everything;
    // that case takes the other branch. There, bytes of the form 10xxxxxx are UTF-8 continuation
    // bytes and are skipped, so the kept text begins with a whole character.
    if (lineEnd != std::string::npos && lineEnd + 1 < trace.size())
        cut = lineEnd + 1;
    else
        while (cut < trace.size() && (static_cast<unsigned char>(trace[cut]) & 0xC0) == 0x80)
            ++cut;
    trace.erase(0, cut);
}

// A negative depth gives no tabs; cast straight to size_t it would become a huge count.
void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth > 0 ? depth : 0), '\t'); }

// Covers the typed arrays only; callers test for List separately.
bool IsArrayKind(Engine::ValueKind k)
{
    return k == Engine::ValueKind::ByteArray || k == Engine::ValueKind::IntArray ||
           k == Engine::ValueKind::FloatArray;
}

// Declared ahead because DumpList, DumpTable and DumpElement call one another.
void DumpList(std::string& out, const std::vector<Engine::Value>& items, int depth);
void DumpTable(std::string& out, const Engine::Hashtable& table, int depth);

void DumpElement(std::string& out, const Engine::Value& v, int depth);

// Wraps the elements of a typed array as Values so that DumpList can print every sequence kind the
// same way. A kind that is not a sequence gives an empty vector.
std::vector<Engine::Value> ArrayItems(const Engine::Value& v)
{
    std::vector<Engine::Value> items;
    switch (v.Kind())
    {
    case Engine::ValueKind::ByteArray:
        for (uint8_t b : std::get<Engine::ByteArray>(v.Raw()))
            items.emplace_back(b);
        break;
    case Engine::ValueKind::IntArray:
        for (int32_t i : std::get<Engine::IntArray>(v.Raw()))
            items.emplace_back(i);
        break;
    case Engine::ValueKind::FloatArray:
        for (float f : std::get<Engine::FloatArray>(v.Raw()))
            items.emplace_back(f);
        break;
    case Engine::ValueKind::List:
        items = v.As<Engine::ArrayList>().ToVector();
        break;
    default:
        break;
    }
    return items;
}

// The brackets stand at the given depth and the items one tab deeper: 1 and 2 at depth 0 give
// "[\n\t1\n\t2\n]\n". An empty list still prints both brackets.
void DumpList(std::string& out, const std::vector<Engine::Value>& items, int depth)
{
    Indent(out, depth);
    out += "[\n";
    for (const auto& item : items)
        DumpElement(out, item, depth + 1);
    Indent(out, depth);
    out += "]\n";
}

// A nested collection opens on the line after its key, at the key's own indentation: a table
// holding the list [1] under "a" gives "{\n\ta:\n\t[\n\t\t1\n\t]\n}\n". Entries come out in the
// table's iteration order.
void DumpTable(std::string& out, const Engine::Hashtable& table, int depth)
{
    Indent(out, depth);
    out += "{\n";
    for (const auto& [key, value] : table)
    {
        Indent(out, depth + 1);
        if (value.Kind() == Engine::ValueKind::Table)
        {
            out += key.ToString() + ":\n";
            DumpTable(out, value.As<Engine::Hashtable>(), depth + 1);
        }
        else if (value.Kind() == Engine::ValueKind::List || IsArrayKind(value.Kind()))
        {
            out += key.ToString() + ":\n";
            DumpList(out, ArrayItems(value), depth + 1);
        }
        else
            out += key.ToString() + ": " + value.ToString() + "\n";
    }
    Indent(out, depth);
    out += "}\n";
}

// Nesting has no depth limit here, so a collection must not contain itself.
void DumpElement(std::string& out, const Engine::Value& v, int depth)
{
    if (v.Kind() == Engine::ValueKind::Table)
        DumpTable(out, v.As<Engine::Hashtable>(), depth);
    else if (v.Kind() == Engine::ValueKind::List || IsArrayKind(v.Kind()))
        DumpList(out, ArrayItems(v), depth);
    else
    {
        Indent(out, depth);
        out += v.ToString() + "\n";
    }
}

} // namespace

const std::string& QBLog::ProjectName() { return State().projectName; }

void QBLog::SetProjectName(std::string_view projName)
{
    if (projName.empty())
        return;
    std::string name(projName);
    // back() needs a non-empty string, which the early return above ensures.
    if (name.back() != ' ')
        name += ' ';
    State().projectName = std::move(name);
}

void QBLog::EnableLogType(std::string_view type, bool b) { State().types[std::string(type)] = b; }
// Looks at the type's own switch only; with IsLog() false this can still return true although
// nothing is printed.
bool QBLog::IsLogTypeEnabled(std::string_view type)
{
    const LogState& s = State();
    const auto it = s.types.find(std::string(type));
    return it != s.types.end() && it->second;
}
// Returns a copy, so the caller's text stays unchanged while later calls append to the trace or
// trim it.
std::string QBLog::LogAsString() { return State().trace; }
const std::string& QBLog::Serparator() { return State().separator; }
void QBLog::SetSerparator(std::string separator) { State().separator = std::move(separator); }
const std::string& QBLog::SerparatorSkipper() { return State().separatorSkipper; }
void QBLog::SetSerparatorSkipper(std::string skipper) { State().separatorSkipper = std::move(skipper); }
bool QBLog::IsLog() { return State().isLog; }
void QBLog::SetIsLog(bool on) { State().isLog = on; }

void QBLog::InternalLog(std::string_view type, std::string_view text, EColor color, bool showTime,
                        const Context& context)
{
    LogState& s = State();
    // Tested before any formatting, so a disabled type costs little more than the lookup.
    if (!Printable(s, type))
        return;
    const std::string time =
        showTime ? " " + Engine::Number::Format(Engine::Time::TimeSinceStart(), "F2") : std::string("XX.XX");
    std::string line;
    // The extra 6 is for the two " - " parts of three characters each.
    line.reserve(s.projectName.size() + time.size() + type.size() + text.size() + 6);
    line.append(s.projectName).append(time).append(" - ").append(type).append(" - ").append(text);
    switch (color)
    {
    case EColor::Red:
        Engine::Console::LogError(line, context);
        break;
    case EColor::Yellow:
        Engine::Console::LogWarning(line, context);
        break;
    default:
        Engine::Console::Log(line, context);
        break;
    }
    // Text that is empty or starts with a line feed, blank or dash enters the trace bare, as a
    // continuation: "- step" is stored as it is, while "step" gets the time and type in front. The
    // empty test must come first, since front() needs a character. The console line has its full
    // prefix either way.
    if (text.empty() || text.front() == '\n' || text.front() == ' ' || text.front() == '-')
        s.trace.append(text).append("\n");
    else
        s.trace.append(time).append(" - ").append(type).append(" - ").append(text).append("\n");
    CapTrace(s.trace);
}

// A value that is neither a table, a list nor a typed array gives an empty string, unlike
// LogValue, which prints its plain text.
std::string QBLog::DumpText(const Engine::Value& value, int depth)
{
    std::string out;
    if (value.Kind() == Engine::ValueKind::Table)
        DumpTable(out, value.As<Engine::Hashtable>(), depth);
    else if (value.Kind() == Engine::ValueKind::List || IsArrayKind(value.Kind()))
        DumpList(out, ArrayItems(value), depth);
    return out;
}

void QBLog::Log(std::string_view type, const Engine::ArrayList& list, bool showTime)
{
    std::string out;
    if (!list)
        out = "null\n";
    else
        DumpList(out, list.ToVector(), 0);
    InternalLog(type, out, EColor::None, showTime);
}

void QBLog::Log(std::string_view type, const std::vector<Engine::Value>& array, bool showTime)
{
    std::string out;
    DumpList(out, array, 0);
    InternalLog(type, out, EColor::None, showTime);
}

void QBLog::Log(std::string_view type, const Engine::Hashtable& table, bool showTime)
{
    std::string out;
    // A null table leaves the text empty but still logs a line, whereas a null list logs "null".
    if (table)
        DumpTable(out, table, 0);
    InternalLog(type, out, EColor::None, showTime);
}

// Typed arrays are converted to a vector first, which selects the vector overload of Log.
void QBLog::LogValue(std::string_view type, const Engine::Value& value, bool showTime)
{
    if (value.Kind() == Engine::ValueKind::List)
        Log(type, value.As<Engine::ArrayList>(), showTime);
    else if (value.Kind() == Engine::ValueKind::Table)
        Log(type, value.As<Engine::Hashtable>(), showTime);
    else if (IsArrayKind(value.Kind()))
        Log(type, ArrayItems(value), showTime);
    else
        InternalLog(type, value.ToString(), EColor::None, showTime);
}

void QBLog::Joined(std::string_view type, const std::vector<Engine::Value>& items, EColor color,
                   const Context& context)
{
    LogState& s = State();
    // InternalLog repeats the type check; doing it here as well avoids building text that would be
    // thrown away.
    if (!Printable(s, type) || items.empty())
        return;
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const std::string item = items[i].IsNone() ? std::string("null") : items[i].ToString();
        text += item;
        // With the default settings the items "Score: ", "5" and "7" give "Score: 5 | 7", because
        // the first ends with the skipper ": ".
        if (i + 1 < items.size() && !Engine::Text::EndsWith(item, s.separatorSkipper))
            text += s.separator;
    }
    InternalLog(type, text, color, true, context);
}

void QBLog::JoinedText(std::string_view type, const std::vector<std::string>& items, EColor color,
                       const Context& context)
{
    LogState& s = State();
    if (!Printable(s, type) || items.empty())
        return;
    // An empty item keeps its place: "a", "" and "b" give "a |  | b".
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
    {
        text += items[i];
        if (i + 1 < items.size() && !Engine::Text::EndsWith(items[i], s.separatorSkipper))
            text += s.separator;
    }
    InternalLog(type, text, color, true, context);
}

std::string QBLog::SaveLogs(std::string_view name, std::string_view title)
{
    // Built before the checks because each exit below returns it, even when no file is written.
    const std::string text = std::string(title) + "\n" + State().trace;
    const std::string folder = IO::DataPath() + "/Logs/";
    const std::string path = folder + std::string(name);
    // Refuses an empty name, a path that leaves the logs folder and one that normalises to the
    // folder itself.
    if (name.empty() || !Engine::FileSystem::IsInside(folder, path) || Engine::FileSystem::NormalizePath(path) ==
                                                                         Engine::FileSystem::NormalizePath(folder))
    {
        // Goes straight to the console, so the message appears even when error types are disabled,
        // and it does not enter the trace.
        Engine::Console::LogError("QBLog.SaveLogs() failed - '" + std::string(name) + "' is not a file name");
        return text;
    }
    // The file's real folder must be the logs folder or one below it: a link there must not lead the log over
    // another file of the data folder (IO keeps every write inside the data folder itself).
    const std::string file = Engine::FileSystem::NormalizePath(path);
    // Runs before the RealPath calls, so that folders it makes are there to be resolved.
    IO::CreateDirectory(file);
    const std::optional<std::string> realLogs = Engine::FileSystem::RealPath(folder);
    const std::optional<std::string> realFolder = Engine::FileSystem::RealPath(Engine::FileSystem::ParentPath(file));
    // A path that cannot be resolved is treated like one outside the folder: nothing is written.
    if (!realLogs || !realFolder || !Engine::FileSystem::IsInside(*realLogs, *realFolder))
    {
        Engine::Console::LogError("QBLog.SaveLogs() failed - '" + std::string(name) +
                                  "' leads outside the logs folder");
        return text;
    }
    // The text is UTF-8 already; IO logs a failed write itself.
    IO::SaveFile(Engine::FileSystem::ParentPath(file), Engine::FileSystem::FileName(file),
                 Engine::ByteArray(std::vector<uint8_t>(text.begin(), text.end())));
    return text;
}

// Assigning a fresh LogState clears the trace and also brings back the default types, separators,
// project name and master switch.
void QBLog::ResetForTests() { State() = LogState{}; }

} // namespace QBTools
