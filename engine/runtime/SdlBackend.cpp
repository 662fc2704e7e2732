/*
 * Connects the engine to a desktop window through SDL: it paces frames, passes on input and window
 * changes, shows the finished picture and hands out the audio sink. Open() creates the window and
 * the renderer; the constructor takes them over and sets the Screen from the real window.
 * RenderCamera() draws into m_Frame, and Render() finishes that frame and presents it unless the
 * window is minimised. Later window changes go out as Screen reports, so m_Frame has the size the
 * Screen holds, which can lag behind the window's.
 */
#include "engine/runtime/SdlBackend.h"

#include "engine/runtime/Console.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace Engine
{

namespace
{

using Clock = std::chrono::steady_clock;

// The refresh rate assumed when the display does not tell, so that a sync count still paces frames.
constexpr double c_AssumedRefreshRate = 60.0;

// A variable that exists but is empty counts as not set.
bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

std::string SdlError()
{
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

// Window events can arrive while no player runs; the notification is then dropped.
void Notify(void (Player::*notification)(bool), bool value)
{
    if (Player* player = Player::Current()) (player->*notification)(value);
}

} // namespace

bool SdlBackend::DisplayAvailable()
{
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const Options& options, std::string& error)
{
    // A driver named in SDL_VIDEODRIVER (the dummy one of tests) needs no display.
    if (!DisplayAvailable() && !EnvironmentSet("SDL_VIDEODRIVER"))
    {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // The screen may sleep unless the game says otherwise (Screen::SleepTimeout); a click on an unfocused window
    // reaches the game as well as focusing it, as a tap would.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = "no video driver: " + SdlError();
        SDL_Quit();
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
    {
        error = "no window: " + SdlError();
        SDL_Quit();
        return nullptr;
    }
    // The best renderer there is, else the software one (all a frame copy needs).
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
    {
        error = "no renderer: " + SdlError();
        // Undone by hand, as no SdlBackend exists yet whose destructor would do it.
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(options, window, renderer));
}

SdlBackend::SdlBackend(const Options& options, SDL_Window* window, SDL_Renderer* renderer)
    : m_Window(window), m_Renderer(renderer), m_Input(options.touch), m_Start(Clock::now())
{
    // The screen starts as the window is, at once; later changes are reports that the next frame takes.
    ReadWindowSize();
    Screen::SetResolution(m_PixelWidth, m_PixelHeight);
    Screen::SetDpi(DisplayDpi());
    Screen::SetRefreshRate(DisplayRefreshRate());

    // Controllers already plugged in come as added-device events of the first frames.
    m_ControllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Missing controllers or audio are logged, not fatal: OpenController() tests the flag, and
    // AudioOutput() falls back to m_NullAudio.
    if (!m_ControllersReady) Console::Log("SdlBackend: no game controllers (" + SdlError() + ")");

    std::string error;
    m_Audio = SdlAudioSink::Open(error);
    if (!m_Audio) Console::Log("SdlBackend: no audio device (" + error + "); the sound is mixed and dropped");
    ApplySleepTimeout();
}

SdlBackend::~SdlBackend()
{
    // Reset by hand because members are destroyed after this body: the sink would otherwise close
    // its device after SDL_Quit().
    m_Audio.reset();
    for (SDL_GameController* controller : m_Controllers)
        SDL_GameControllerClose(controller);
    if (m_ControllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    SDL_DestroyRenderer(m_Renderer);
    SDL_DestroyWindow(m_Window);
    SDL_Quit();
}

double SdlBackend::RealTime()
{
    return std::chrono::duration<double>(Clock::now() - m_Start).count();
}

float SdlBackend::WaitForNextFrame(float dt)
{
    (void)dt;
    double interval = Player::FrameInterval();
    // With a sync count but no known refresh rate, 60 Hz is assumed: a count of 2 gives 2 / 60,
    // about 33 ms.
    if (interval <= 0 && Screen::VSyncCount() > 0 && Screen::RefreshRate() <= 0)
        interval = Screen::VSyncCount() / c_AssumedRefreshRate;
    // Nothing shows while minimised: no need to run faster than a display would.
    if (m_Minimised) interval = std::max(interval, 1.0 / c_AssumedRefreshRate);
    if (m_HasFrame && interval > 0)
    {
        double wait = interval;
        // Presenting waits for the display's refresh: waking a quarter refresh early lands on it, not on the next.
        if (m_SyncWithDisplay)
        {
            const double refresh = Screen::RefreshRate() > 0 ? Screen::RefreshRate() : c_AssumedRefreshRate;
            // At 60 Hz a quarter refresh is about 4.2 ms, so an interval of 16.7 ms sleeps until
            // 12.5 ms after the last frame's start, and presenting waits out the rest.
            wait -= 0.25 / refresh;
        }
        const auto due =
            m_FrameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    const auto start = Clock::now();
    // The measured time, not the interval aimed at, so a late frame tells its true length. The
    // first frame has nothing to measure from and gives the interval, or 1/60 s when there is
    // none.
    const double seconds = m_HasFrame ? std::chrono::duration<double>(start - m_FrameStart).count()
                                      : (interval > 0 ? interval : 1.0 / c_AssumedRefreshRate);
    // The next wait counts from when this frame really began, so a slow frame is not made up for
    // by a burst of short ones.
    m_FrameStart = start;
    m_HasFrame = true;
    return static_cast<float>(seconds);
}

void SdlBackend::ReadInput()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            m_CloseRequested = true;
        else if (event.type == SDL_WINDOWEVENT)
            OnWindowEvent(event.window.event);
        else
        {
            // SDL's which is a device index for an added controller but an instance id for a
            // removed one, so the two calls take different kinds of number.
            if (event.type == SDL_CONTROLLERDEVICEADDED) OpenController(event.cdevice.which);
            if (event.type == SDL_CONTROLLERDEVICEREMOVED) CloseController(event.cdevice.which);
            m_Input.Translate(event); // other kinds are dropped
        }
    }
}

void SdlBackend::OpenController(int deviceIndex)
{
    if (!m_ControllersReady) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return; // gone again, or not a controller SDL knows the layout of
    if (std::find(m_Controllers.begin(), m_Controllers.end(), controller) != m_Controllers.end())
    {
        SDL_GameControllerClose(controller); // opened before: SDL counted this one more
        return;
    }
    m_Controllers.push_back(controller);
    const char* name = SDL_GameControllerName(controller);
    Console::Log(std::string("SdlBackend: game controller '") + (name ? name : "unnamed") + "' connected");
}

void SdlBackend::CloseController(int32_t instance)
{
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instance);
    const auto it = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    // The device may never have been opened here, so only a handle in m_Controllers is closed;
    // erasing it keeps the destructor from closing it again.
    if (!controller || it == m_Controllers.end()) return;
    SDL_GameControllerClose(controller);
    m_Controllers.erase(it);
}

void SdlBackend::OnWindowEvent(uint8_t event)
{
    switch (event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ReportWindowSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag keeps pause and resume in pairs: a second minimise is ignored, and so is a
        // restore that only ends a maximise.
        if (m_Minimised) break;
        m_Minimised = true;
        Notify(&Player::Pause, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!m_Minimised) break;
        m_Minimised = false;
        // Needs m_Minimised cleared first, as ReadWindowSize() gives up while it is set; this
        // picks up a resize skipped in the meantime.
        ReportWindowSize();
        Notify(&Player::Pause, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Notify(&Player::Focus, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_Input.ReleaseAll();
        Notify(&Player::Focus, false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        m_CloseRequested = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        Screen::ReportDpi(DisplayDpi());
        Screen::ReportRefreshRate(DisplayRefreshRate());
        break;
    default:
        break;
    }
}

// True only when the pixel size changed, so ReportWindowSize() sends nothing for an unchanged size
// or for one that cannot be read.
bool SdlBackend::ReadWindowSize()
{
    // A minimised window reports no useful size: the screen keeps the last one.
    if (m_Minimised || (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED)) return false;
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(m_Renderer, &pixelWidth, &pixelHeight) != 0) return false;
    if (windowWidth < 1 || windowHeight < 1 || pixelWidth < 1 || pixelHeight < 1) return false;
    // Done before the comparison, because the window size can change alone: 800x600 units on
    // 1600x1200 pixels may become 1600x1200 units on the same pixels when the display's scale
    // differs.
    m_Input.SetWindowSize(windowWidth, windowHeight, pixelWidth, pixelHeight);
    if (pixelWidth == m_PixelWidth && pixelHeight == m_PixelHeight) return false;
    m_PixelWidth = pixelWidth;
    m_PixelHeight = pixelHeight;
    return true;
}

void SdlBackend::ReportWindowSize()
{
    if (ReadWindowSize()) Screen::ReportResolution(m_PixelWidth, m_PixelHeight);
}

float SdlBackend::DisplayDpi() const
{
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    float dpi = 0;
    // Only the first of SDL's three figures, the diagonal density, is read; a failure gives 0,
    // which Screen accepts as unknown.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0;
    return dpi;
}

double SdlBackend::DisplayRefreshRate() const
{
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    SDL_DisplayMode mode{};
    // SDL's own 0 for an unspecified rate ends here too, and WaitForNextFrame() then assumes a
    // rate.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return mode.refresh_rate;
}

void SdlBackend::StartFrame()
{
    // The first camera begins the frame and later ones draw into the same one. Render() calls this
    // too, so a frame without cameras is still begun before EndFrame().
    if (m_FrameStarted) return;
    m_Frame.BeginFrame(Screen::Width(), Screen::Height());
    m_FrameStarted = true;
}

void SdlBackend::RenderCamera(const Camera& camera)
{
    StartFrame();
    m_Frame.DrawCamera(camera);
}

void SdlBackend::Render()
{
    StartFrame();
    m_Frame.EndFrame();
    m_FrameStarted = false;
    if (!m_Minimised) Present();
    ApplySleepTimeout();
}

void SdlBackend::Present()
{
    const FrameImage& image = m_Frame.Image();
    if (!m_Texture || m_TextureWidth != image.width || m_TextureHeight != image.height)
    {
        if (m_Texture) SDL_DestroyTexture(m_Texture);
        m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.width,
                                      image.height);
        // A failed creation leaves a null texture and a size of 0x0, so the next frame tries
        // again.
        m_TextureWidth = m_Texture ? image.width : 0;
        m_TextureHeight = m_Texture ? image.height : 0;
        if (!m_Texture)
        {
            Console::LogError("SdlBackend: no texture of " + std::to_string(image.width) + "x" +
                              std::to_string(image.height) + " pixels: " + SdlError());
            return;
        }
    }
    ApplySyncHint();
    // The last argument is the bytes in a row, 4 for each pixel: 1920 pixels give 7680.
    SDL_UpdateTexture(m_Texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_RenderClear(m_Renderer);
    // Null rectangles stretch the whole image over the whole output, so a frame still at the old
    // resolution fills a resized window.
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
    SDL_RenderPresent(m_Renderer);
}

void SdlBackend::ApplySyncHint()
{
    const bool wanted = Screen::VSyncCount() > 0;
    // SDL is asked only on a change, and after one refusal sync is not asked for again.
    // m_SyncWithDisplay holds what SDL accepted, not what was wanted, because WaitForNextFrame()
    // shortens its sleep by it.
    if (wanted == m_SyncWithDisplay || (wanted && m_SyncUnsupported)) return;
    if (SDL_RenderSetVSync(m_Renderer, wanted ? 1 : 0) == 0)
        m_SyncWithDisplay = wanted;
    else if (wanted)
        m_SyncUnsupported = true; // the limiter alone paces the frames
}

void SdlBackend::ApplySleepTimeout()
{
    const int timeout = Screen::SleepTimeout();
    // Render() comes here after every frame, so SDL is called only when the value changed. Only
    // c_NeverSleep holds the display awake; a number of seconds acts like c_SystemSetting.
    if (m_SleepTimeout == timeout) return;
    m_SleepTimeout = timeout;
    if (timeout == Screen::c_NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

FrameImage SdlBackend::CaptureFrame()
{
    // Before the first frame there is nothing shown yet: the screen as it would be drawn now.
    if (m_Frame.Image().rgba.empty()) m_Frame.RenderScreen();
    return m_Frame.Image();
}

// Never null, so the mix has somewhere to go without a device; the backend keeps ownership of
// either sink.
AudioSink* SdlBackend::AudioOutput()
{
    if (m_Audio) return m_Audio.get();
    return &m_NullAudio;
}

} // namespace Engine
