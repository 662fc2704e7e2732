#pragma once
// Engine::SdlBackend: the desktop backend, a window (SDL) that shows the game, takes its mouse, touch and keys, and
// plays its sound.
//
//  - Window: resizable and high-dpi; the screen is the drawable size in pixels. A resize reaches Screen at the next
//    frame; a minimised window keeps its last size. The dpi is the display's (0 when it does not tell; the input
//    manager takes anything below 100 as 160), the refresh rate its current mode's (0 when unknown).
//  - Notifications: focus changes give Player::Focus (a lost focus first releases every key, button and finger held),
//    minimising and restoring give Player::Pause, closing the window asks the player to quit (its quit sequence writes
//    the saves). SIGINT and SIGTERM close it too.
//  - Input through SdlInputTranslator, game controllers too (opened as SDL finds them; without the controller
//    subsystem, one information line and none); sound through SdlAudioSink, or dropped (NullAudioSink, one information
//    line) when there is no audio device.
//  - Frames: the frame renderer draws every camera and the overlays (canvases, GUI, debug lines) into an RGBA frame,
//    which is streamed into a texture that fills the window. CaptureFrame returns that frame, so a screenshot holds
//    what the window shows.
//  - Pacing: WaitForNextFrame holds each frame to Player::FrameInterval() on a steady clock (a refresh rate of 0 counts
//    as 60 Hz). The sync count is a hint: while it is above 0 the renderer presents in step with the display when it
//    can, and the limiter wakes a little early so that it does not miss the display's refresh.

#include "engine/audio/NullAudioSink.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/SdlAudioSink.h"
#include "engine/runtime/SdlInputTranslator.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController; // SDL's own name of its game controller handle

namespace Engine
{

class SdlBackend : public Backend
{
public:
    struct Options
    {
        // The window's size at start, in window units (pixels unless the desktop scales).
        int width = 1280;
        int height = 720;
        // Fingers of a touchscreen as touches (else SDL's mouse events made from them).
        bool touch = false;
        std::string title = "Quorvane";
    };

    // True when there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY is set.
    static bool DisplayAvailable();
    // Opens the window, its renderer and the audio device, and sets the screen from them. Null when it cannot, with
    // `error` saying what is missing: "no display: ..." (none, and no driver named in SDL_VIDEODRIVER), "no video
    // driver: ...", "no window: ..." or "no renderer: ...". A missing audio device is no error.
    static std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    double RealTime() override;
    // Waits until the frame interval since the last frame's start has passed; returns the real seconds between the
    // two starts (the first frame: one interval). `dt` is not used.
    float WaitForNextFrame(float dt) override;
    void BeginFrame(float dt) override { (void)dt; }
    void ReadInput() override;
    void RenderCamera(const Camera& camera) override;
    void Render() override;
    FrameImage CaptureFrame() override;
    AudioSink* AudioOutput() override;
    bool CloseRequested() override { return m_CloseRequested; }
    std::string Name() const override { return "Desktop"; }

    // The window's handle, for tests that move it.
    SDL_Window* Window() const { return m_Window; }

private:
    SdlBackend(const Options& options, SDL_Window* window, SDL_Renderer* renderer);

    void OnWindowEvent(uint8_t event);
    // Opens a game controller SDL found (its device index), so that its events come; closes one removed.
    void OpenController(int deviceIndex);
    void CloseController(int32_t instance);
    // Reads the window's size; true when the drawable size changed.
    bool ReadWindowSize();
    // Reports a changed drawable size to Screen (the next frame takes it).
    void ReportWindowSize();
    float DisplayDpi() const;
    double DisplayRefreshRate() const;
    void StartFrame();
    void Present();
    void ApplySyncHint();
    void ApplySleepTimeout();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;

    SdlInputTranslator m_Input;
    std::vector<_SDL_GameController*> m_Controllers;
    bool m_ControllersReady = false;
    FrameRenderer m_Frame;
    bool m_FrameStarted = false;

    std::unique_ptr<SdlAudioSink> m_Audio;
    NullAudioSink m_NullAudio;

    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    bool m_Minimised = false;
    bool m_CloseRequested = false;

    bool m_SyncWithDisplay = false;
    bool m_SyncUnsupported = false;
    std::optional<int> m_SleepTimeout;

    std::chrono::steady_clock::time_point m_Start;
    std::chrono::steady_clock::time_point m_FrameStart;
    bool m_HasFrame = false;
};

} // namespace Engine
