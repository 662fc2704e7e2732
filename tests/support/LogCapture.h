#pragma once
// Records every console line while it lives (the console itself is muted by the test environment).

#include "engine/runtime/Console.h"

#include <string>
#include <vector>

namespace QuorvaneTest
{

struct CapturedLine
{
    Engine::LogLevel level;
    std::string text;
};

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<CapturedLine>& Lines() const { return m_Lines; }
    std::vector<std::string> Texts() const;
    // True when some line contains `part`.
    bool Contains(const std::string& part) const;
    int Count(const std::string& part) const;
    // Lines at the error level.
    std::vector<std::string> Errors() const;
    void Clear() { m_Lines.clear(); }

private:
    void OnLine(Engine::LogLevel level, const std::string& text, const Engine::Ptr<Engine::Object>& context);
    std::vector<CapturedLine> m_Lines;
    Engine::Console::Listener m_Listener;
};

} // namespace QuorvaneTest
