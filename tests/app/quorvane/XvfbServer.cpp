/*
 * Runs a private X server as a child process and acts on its windows from outside, as a user
 * would. The constructor learns the display number from the server's output, and each window
 * action opens its own connection through WithWindow, which finds the window by title. A true
 * result means that the window was found and the request sent, not that the program has reacted,
 * so callers wait for the effect.
 */
#include "tests/app/quorvane/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>

namespace QuorvaneTest
{

namespace
{

// Runs `act` on the first top-level window named `title`; false when the display or the window is not there.
bool WithWindow(const std::string& display, const std::string& title,
                const std::function<void(::Display*, ::Window)>& act)
{
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    ::Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool found = false;
    // Lists the root's direct children only; a window nested deeper is not found.
    if (XQueryTree(x, root, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) && name)
            {
                found = title == name;
                if (found) act(x, children[i]);
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    // Waits until the server has handled what `act` sent, before the connection closes.
    XSync(x, False);
    XCloseDisplay(x);
    return found;
}

} // namespace

XvfbServer::XvfbServer()
{
    // The server writes its display number to standard output once it accepts clients.
    m_Server = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                                                       "1024x768x24", "-nolisten", "tcp", "-noreset"});
    // On a failed start, or 30 s without a line, the display name stays unset, which fixtures
    // check before using the server.
    if (!m_Server->Started() || !m_Server->WaitForLine("", std::chrono::seconds(30))) return;
    std::string number = m_Server->Output();
    // Cuts the line end: "99\n" becomes "99", and the display ":99". If nothing but blanks came,
    // npos + 1 wraps to 0 and the whole text is erased.
    number.erase(number.find_last_not_of("\n\r ") + 1);
    if (!number.empty()) m_Display = ":" + number;
}

XvfbServer::~XvfbServer()
{
    // If the server outlasts these 10 s, the ChildProcess destructor kills it.
    if (m_Server) m_Server->Terminate(std::chrono::seconds(10));
}

bool XvfbServer::ResizeWindow(const std::string& title, int width, int height)
{
    return WithWindow(m_Display, title,
                      [&](::Display* x, ::Window w)
                      { XResizeWindow(x, w, static_cast<unsigned>(width), static_cast<unsigned>(height)); });
}

bool XvfbServer::TapKey(const std::string& title, unsigned long keySymbol)
{
    return WithWindow(m_Display, title,
                      [keySymbol](::Display* x, ::Window w)
                      {
                          XEvent key{};
                          key.xkey.type = KeyPress;
                          key.xkey.display = x;
                          key.xkey.window = w;
                          key.xkey.root = DefaultRootWindow(x);
                          key.xkey.time = CurrentTime;
                          key.xkey.same_screen = True;
                          // Key events carry keycodes, so the symbol is translated through this
                          // server's keyboard map. The release below reuses the same event with
                          // only its type changed.
                          key.xkey.keycode = XKeysymToKeycode(x, keySymbol);
                          XSendEvent(x, w, True, KeyPressMask, &key);
                          key.xkey.type = KeyRelease;
                          XSendEvent(x, w, True, KeyReleaseMask, &key);
                      });
}

bool XvfbServer::CloseWindow(const std::string& title)
{
    return WithWindow(m_Display, title,
                      [](::Display* x, ::Window w)
                      {
                          XEvent close{};
                          close.xclient.type = ClientMessage;
                          close.xclient.window = w;
                          close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
                          close.xclient.format = 32;
                          // Asks the program to close its window instead of destroying it, so it
                          // can still finish its run and write its last screenshot.
                          close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
                          close.xclient.data.l[1] = CurrentTime;
                          XSendEvent(x, w, False, NoEventMask, &close);
                      });
}

} // namespace QuorvaneTest
