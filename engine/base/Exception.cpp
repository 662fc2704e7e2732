/*
 * Records the call stack as text when an engine exception is constructed, and reads message and
 * trace back from any std::exception. The message-only constructor delegates to the two-argument
 * one, which calls CaptureStackTrace; that passes each raw symbol line through DescribeFrame. The
 * two free functions use dynamic_cast to tell exceptions carrying this data from foreign ones.
 */
#include "engine/base/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Engine
{

namespace
{

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; keep the demangled function when there is one.
std::string DescribeFrame(const char* symbol)
{
    std::string text = symbol;
    const auto open = text.find('(');
    // Searching from the parenthesis keeps a plus in the path from matching:
    // "/opt/c++/app(_Z3foov+0x12)" yields "_Z3foov".
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. A plain C name such as "main" fails
    // to demangle and is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

} // namespace

std::string CaptureStackTrace(int skipFrames)
{
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // One malloc block holds the pointers and their strings, so only the array is freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string trace;
    if (!symbols)
        return trace;
    // Frame 0 is this function itself.
    for (int i = 1 + skipFrames; i < count; ++i)
    {
        trace += "  at ";
        trace += DescribeFrame(symbols.get()[i]);
        trace += '\n';
    }
    return trace;
}

Exception::Exception(std::string message) : Exception("System.Exception", std::move(message)) {}

Exception::Exception(std::string typeName, std::string message)
    : m_TypeName(std::move(typeName)), m_Message(std::move(message)), m_StackTrace(CaptureStackTrace(1))
{
}

std::string Exception::ToString() const
{
    return m_Message.empty() ? m_TypeName : m_TypeName + ": " + m_Message;
}

std::string ExceptionMessage(const std::exception& e)
{
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->Message();
    return e.what();
}

std::string ExceptionStackTrace(const std::exception& e)
{
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->StackTrace();
    return {};
}

} // namespace Engine
