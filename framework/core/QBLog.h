#pragma once
// QBLog: the one logger. A call names a log type ("Error", "Save", "FSM"...) and a text; only enabled types are
// printed. A printed line reads "{prefix}{time} - {type} - {text}" and goes to the console at the information
// (plain), warning (yellow) or error (red) level; it is also appended to an in-memory trace.
//
// The trace keeps the newest lines only (about 4 MiB), so a kiosk running for days does not grow without bound; a
// single message larger than that keeps its newest part.

#include "engine/base/Value.h"
#include "engine/scene/Object.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class QBLog
{
public:
    QB_NESTED_ENUM(EColor, int, None = 0, Yellow = 1, Red = 2)

    using Context = Engine::Ptr<Engine::Object>;

    // Configuration.
    static const std::string& ProjectName();
    // Ignored when empty; otherwise a blank is appended unless the text ends with one.
    static void SetProjectName(std::string_view projName);
    static void EnableLogType(std::string_view type, bool b);
    template <Engine::ReflectedEnum T>
    static void EnableLogType(T type, bool b)
    {
        EnableLogType(Engine::EnumName(type), b);
    }
    static bool IsLogTypeEnabled(std::string_view type);
    template <Engine::ReflectedEnum T>
    static bool IsLogTypeEnabled(T type)
    {
        return IsLogTypeEnabled(Engine::EnumName(type));
    }
    // The whole (kept) trace.
    static std::string LogAsString();
    static const std::string& Serparator();
    static void SetSerparator(std::string separator);
    static const std::string& SerparatorSkipper();
    static void SetSerparatorSkipper(std::string skipper);
    // Master switch: while false nothing is printed or traced.
    static bool IsLog();
    static void SetIsLog(bool on);

    // Line output. `showTime` is a real bool (a text never converts to it).
    static void Log(std::string_view text) { InternalLog("Debug", text, EColor::None, true); }
    template <std::same_as<bool> B>
    static void Log(std::string_view text, B showTime)
    {
        InternalLog("Debug", text, EColor::None, showTime);
    }
    static void Log(std::string_view type, std::string_view text) { InternalLog(type, text, EColor::None, true); }
    template <std::same_as<bool> B>
    static void Log(std::string_view type, std::string_view text, B showTime)
    {
        InternalLog(type, text, EColor::None, showTime);
    }
    static void LogYellow(std::string_view text) { InternalLog("Errors", text, EColor::Yellow, true); }
    template <std::same_as<bool> B>
    static void LogYellow(std::string_view text, B showTime)
    {
        InternalLog("Errors", text, EColor::Yellow, showTime);
    }
    static void LogYellow(std::string_view type, std::string_view text)
    {
        InternalLog(type, text, EColor::Yellow, true);
    }
    template <std::same_as<bool> B>
    static void LogYellow(std::string_view type, std::string_view text, B showTime)
    {
        InternalLog(type, text, EColor::Yellow, showTime);
    }
    static void LogRed(std::string_view text) { InternalLog("Errors", text, EColor::Red, true); }
    static void LogRed(std::string_view type, std::string_view text) { InternalLog(type, text, EColor::Red, true); }
    template <std::same_as<bool> B>
    static void LogRed(std::string_view type, std::string_view text, B showTime)
    {
        InternalLog(type, text, EColor::Red, showTime);
    }
    static void LogWithContext(std::string_view type, std::string_view text, const Context& context)
    {
        InternalLog(type, text, EColor::None, true, context);
    }
    template <std::same_as<bool> B>
    static void LogWithContext(std::string_view type, std::string_view text, B showTime, const Context& context)
    {
        InternalLog(type, text, EColor::None, showTime, context);
    }
    static void LogYellowWithContext(std::string_view type, std::string_view text, const Context& context)
    {
        InternalLog(type, text, EColor::Yellow, true, context);
    }
    static void LogRedWithContext(std::string_view type, std::string_view text, const Context& context)
    {
        InternalLog(type, text, EColor::Red, true, context);
    }

    // Collection dumps (colour None): a list, an array, a dictionary, or any value (dispatched on its kind).
    static void Log(const Engine::ArrayList& list) { Log("Debug", list, true); }
    static void Log(std::string_view type, const Engine::ArrayList& list) { Log(type, list, true); }
    static void Log(std::string_view type, const Engine::ArrayList& list, bool showTime);
    static void Log(const std::vector<Engine::Value>& array) { Log("Debug", array, true); }
    static void Log(std::string_view type, const std::vector<Engine::Value>& array, bool showTime = true);
    static void Log(const Engine::Hashtable& table) { Log("Debug", table, true); }
    static void Log(std::string_view type, const Engine::Hashtable& table) { Log(type, table, true); }
    static void Log(std::string_view type, const Engine::Hashtable& table, bool showTime);
    template <class V>
        requires std::same_as<std::remove_cvref_t<V>, Engine::Value>
    static void Log(V&& value)
    {
        LogValue("Debug", value, true);
    }
    template <class V>
        requires std::same_as<std::remove_cvref_t<V>, Engine::Value>
    static void Log(std::string_view type, V&& value, bool showTime = true)
    {
        LogValue(type, value, showTime);
    }

    // Joined forms: the items' texts in order, a separator after each but the last unless the item ends with the
    // separator skipper; a missing item reads "null". Nothing happens for a disabled type or no items.
    static void LB(std::string_view type, const std::vector<Engine::Value>& items) { Joined(type, items, EColor::None, {}); }
    template <class... Items>
    static void LB(std::string_view type, const Items&... items)
    {
        Joined(type, {Engine::Value(items)...}, EColor::None, {});
    }
    static void LBS(std::string_view type, const std::vector<std::string>& items) { JoinedText(type, items, EColor::None, {}); }
    template <class... Items>
    static void LBS(std::string_view type, const Items&... items)
    {
        JoinedText(type, {std::string(items)...}, EColor::None, {});
    }
    template <class... Items>
    static void LBC(std::string_view type, const Context& context, const Items&... items)
    {
        Joined(type, {Engine::Value(items)...}, EColor::None, context);
    }
    template <class... Items>
    static void LBCS(std::string_view type, const Context& context, const Items&... items)
    {
        JoinedText(type, {std::string(items)...}, EColor::None, context);
    }
    static void LBError(std::string_view type, const std::vector<Engine::Value>& items) { Joined(type, items, EColor::Red, {}); }
    template <class... Items>
    static void LBError(std::string_view type, const Items&... items)
    {
        Joined(type, {Engine::Value(items)...}, EColor::Red, {});
    }
    template <class... Items>
    static void LBSError(std::string_view type, const Items&... items)
    {
        JoinedText(type, {std::string(items)...}, EColor::Red, {});
    }
    template <class... Items>
    static void LBCError(std::string_view type, const Context& context, const Items&... items)
    {
        Joined(type, {Engine::Value(items)...}, EColor::Red, context);
    }
    template <class... Items>
    static void LBCSError(std::string_view type, const Context& context, const Items&... items)
    {
        JoinedText(type, {std::string(items)...}, EColor::Red, context);
    }

    // Enumeration-typed forms: the member's name is the type.
    template <Engine::ReflectedEnum T>
    static void Log(T type, std::string_view text, bool showTime = true)
    {
        InternalLog(Engine::EnumName(type), text, EColor::None, showTime);
    }
    template <Engine::ReflectedEnum T>
    static void LogYellow(T type, std::string_view text)
    {
        InternalLog(Engine::EnumName(type), text, EColor::Yellow, true);
    }
    template <Engine::ReflectedEnum T>
    static void LogRed(T type, std::string_view text)
    {
        InternalLog(Engine::EnumName(type), text, EColor::Red, true);
    }

    // Writes the title, a line feed and the trace to "/Logs/<name>" under the persistent data folder (UTF-8) and
    // returns that text.
    static std::string SaveLogs(std::string_view name, std::string_view title);

    // The printing step every form ends in.
    static void InternalLog(std::string_view type, std::string_view text, EColor color, bool showTime,
                            const Context& context = nullptr);

    // The dump text of a value at a depth (lists, arrays and tables nested), as the dump forms log it.
    static std::string DumpText(const Engine::Value& value, int depth = 0);

    // Most kept trace bytes.
    static constexpr size_t c_TraceCapacity = 4u << 20;
    static void ResetForTests();

private:
    static void LogValue(std::string_view type, const Engine::Value& value, bool showTime);
    static void Joined(std::string_view type, const std::vector<Engine::Value>& items, EColor color,
                       const Context& context);
    static void JoinedText(std::string_view type, const std::vector<std::string>& items, EColor color,
                           const Context& context);
};

} // namespace QBTools
