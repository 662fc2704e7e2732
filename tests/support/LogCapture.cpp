/*
 * Subscribes to the console on construction and copies the level and text of each received line
 * into a list, in order of arrival, which the queries then scan.
 */
#include "tests/support/LogCapture.h"

namespace QuorvaneTest
{

LogCapture::LogCapture()
    : m_Listener(Engine::Console::Listener::Bind(this, &LogCapture::OnLine))
{
    Engine::Console::OnLine().Add(m_Listener);
}

// The listener is bound to this object, so it has to leave the console before the object is gone.
LogCapture::~LogCapture() { Engine::Console::OnLine().Remove(m_Listener); }

void LogCapture::OnLine(Engine::LogLevel level, const std::string& text, const Engine::Ptr<Engine::Object>&)
{
    m_Lines.push_back(CapturedLine{level, text});
}

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& l : m_Lines)
        texts.push_back(l.text);
    return texts;
}

bool LogCapture::Contains(const std::string& part) const { return Count(part) > 0; }

// Counts lines, not occurrences: a line with two matches adds one, and an empty part matches each
// line.
int LogCapture::Count(const std::string& part) const
{
    int n = 0;
    for (const auto& l : m_Lines)
        if (l.text.find(part) != std::string::npos)
            ++n;
    return n;
}

std::vector<std::string> LogCapture::Errors() const
{
    std::vector<std::string> errors;
    for (const auto& l : m_Lines)
        if (l.level == Engine::LogLevel::Error)
            errors.push_back(l.text);
    return errors;
}

} // namespace QuorvaneTest
