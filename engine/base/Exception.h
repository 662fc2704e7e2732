#pragma once
// Exceptions of the managed model. Each records the stack trace where it was made, so catch points (the frame guard,
// the state machine around Enter/Exit) can log the message and the trace.

#include <stdexcept>
#include <string>

namespace Engine
{

class Exception : public std::exception
{
public:
    explicit Exception(std::string message);
    Exception(std::string typeName, std::string message);

    const char* what() const noexcept override { return m_Message.c_str(); }
    // The message given at construction.
    const std::string& Message() const { return m_Message; }
    // One frame per line, innermost first, demangled ("  at Engine::Foo(int)").
    const std::string& StackTrace() const { return m_StackTrace; }
    // The managed type name ("System.NullReferenceException").
    const std::string& TypeName() const { return m_TypeName; }
    // "<type>: <message>", as the runtime prints an exception.
    std::string ToString() const;

private:
    std::string m_TypeName;
    std::string m_Message;
    std::string m_StackTrace;
};

#define QB_DECLARE_EXCEPTION(Name, Base, FullName)                                                                     \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(std::string message) : Base(FullName, std::move(message)) {}                                     \
                                                                                                                       \
    protected:                                                                                                         \
        Name(std::string typeName, std::string message) : Base(std::move(typeName), std::move(message)) {}             \
    };

QB_DECLARE_EXCEPTION(SystemException, Exception, "System.SystemException")
QB_DECLARE_EXCEPTION(NullReferenceException, SystemException, "System.NullReferenceException")
QB_DECLARE_EXCEPTION(InvalidCastException, SystemException, "System.InvalidCastException")
QB_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException")
QB_DECLARE_EXCEPTION(InvalidOperationException, SystemException, "System.InvalidOperationException")
QB_DECLARE_EXCEPTION(ArgumentException, SystemException, "System.ArgumentException")
QB_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException, "System.ArgumentNullException")
QB_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, "System.ArgumentOutOfRangeException")
QB_DECLARE_EXCEPTION(NotSupportedException, SystemException, "System.NotSupportedException")
QB_DECLARE_EXCEPTION(NotImplementedException, SystemException, "System.NotImplementedException")
QB_DECLARE_EXCEPTION(FormatException, SystemException, "System.FormatException")
QB_DECLARE_EXCEPTION(OverflowException, SystemException, "System.OverflowException")
QB_DECLARE_EXCEPTION(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException")
QB_DECLARE_EXCEPTION(IOException, SystemException, "System.IO.IOException")

// Text of an arbitrary caught exception: an Engine::Exception gives its message, anything else its what().
std::string ExceptionMessage(const std::exception& e);
// Stack trace of an arbitrary caught exception: empty for exceptions that did not record one.
std::string ExceptionStackTrace(const std::exception& e);

// The current call stack as text, skipping `skipFrames` innermost frames besides this function.
std::string CaptureStackTrace(int skipFrames = 0);

} // namespace Engine
