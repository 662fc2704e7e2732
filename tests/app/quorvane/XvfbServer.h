#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd, so tests running side by side
// never race for one), stopped when the object goes. It also moves the windows on it, as a person would.

#include "tests/app/quorvane/ChildProcess.h"

#include <memory>
#include <string>

namespace QuorvaneTest
{

class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();

    // The display name (":3") once the server is up; empty when it did not start.
    const std::string& Display() const { return m_Display; }
    // What the server said when it did not start.
    std::string Errors() const { return m_Server ? m_Server->Errors() : std::string(); }

    // Resizes the top-level window of this title; false when there is none.
    bool ResizeWindow(const std::string& title, int width, int height);
    // Presses and releases a key (an X key symbol, XK_F12) in the window of this title; false when there is none.
    bool TapKey(const std::string& title, unsigned long keySymbol);
    // Asks the window of this title to close, as its close button does; false when there is none.
    bool CloseWindow(const std::string& title);

private:
    std::unique_ptr<ChildProcess> m_Server;
    std::string m_Display;
};

} // namespace QuorvaneTest
