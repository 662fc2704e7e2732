/*
 * Runs the player without a window: time advances only by the frame times it is given, and the
 * screen is drawn only when a capture asks. Termination signals, if handled, become a close
 * request that is polled.
 */
#include "engine/runtime/HeadlessBackend.h"

#include "engine/runtime/Prefs.h"
#include "engine/runtime/Screen.h"

#include <atomic>
#include <csignal>

namespace Engine
{

namespace
{
std::atomic<bool> g_SignalReceived{false};

// Does no more than set the flag, because little else is allowed inside a signal handler.
extern "C" void OnTerminationSignal(int) { g_SignalReceived.store(true); }
} // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(const Options& options) : m_Options(options)
{
    Screen::SetResolution(options.width, options.height);
    if (options.inMemoryPrefs)
        Prefs::SetInMemory(true);
    if (options.handleSignals)
    {
        // Cleared before the handlers go in, so a signal caught for an earlier backend does not
        // close this one.
        g_SignalReceived.store(false);
        std::signal(SIGINT, OnTerminationSignal);
        std::signal(SIGTERM, OnTerminationSignal);
    }
}

HeadlessBackend::~HeadlessBackend()
{
    if (m_Options.handleSignals)
    {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
}

void HeadlessBackend::BeginFrame(float dt)
{
    if (dt > 0)
        m_Clock += dt;
}

FrameImage HeadlessBackend::CaptureFrame()
{
    m_Renderer.RenderScreen();
    return m_Renderer.Image();
}

AudioSink* HeadlessBackend::AudioOutput()
{
    if (m_Options.captureAudio) return &m_Capture;
    return &m_NullSink;
}

// The flag is shared by the whole process, so a backend that does not handle signals ignores it.
bool HeadlessBackend::CloseRequested() { return m_Options.handleSignals && g_SignalReceived.load(); }

} // namespace Engine
