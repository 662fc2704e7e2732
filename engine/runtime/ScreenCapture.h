#pragma once
// Engine::ScreenCapture: screenshots of the frame being made. A capture is queued during the frame and written after
// rendering (FrameHooks phase AfterRender) as a PNG of the backend's frame; captures still queued when the player
// quits are written then. Without a running player a capture waits for the next frame.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{

class ScreenCapture
{
public:
    // Queues a capture into `fileName`, a relative name under the persistent data folder (its folders are made).
    // False, with an error line, for an empty name or one that leaves that folder.
    static bool CaptureScreenshot(std::string_view fileName);
    // Captures queued and not yet written.
    static size_t PendingCount();
    // Writes the queued captures now, from the running player's backend (the frame hook calls this).
    static void WritePending();

    static void ResetForTests();
};

} // namespace Engine
