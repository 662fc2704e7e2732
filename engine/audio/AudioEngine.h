#pragma once
// Engine::AudioEngine: the software mixer. It runs on the main thread: once per frame, at the render step, the player
// advances it by the unscaled frame time (Advance), and it renders that many frames of 48 kHz float stereo (or what
// the backend's sink asks for) into the sink. Tests and benchmarks may render a given number of frames themselves.
//
// Each render mixes every playing, enabled AudioSource: its clip resampled for clip rate x pitch (linear
// interpolation), scaled and panned as AudioSource describes, summed into its output group's bus, each bus low-pass
// filtered and scaled and summed into its parent, the root buses and the sources without a group into the output.
// Gain changes glide over one block (c_BlockFrames) so that they do not click.
//
// Deterministic: the same sources, clips, settings and frame times give the same samples, bit for bit. Rendering
// allocates nothing once the voices, mixers and sink exist.

#include <cstdint>

namespace Engine
{

class AudioSink;
class AudioSource;
class AudioListener;
class AudioMixer;

class AudioEngine
{
public:
    static constexpr int c_OutputFrequency = 48000;
    static constexpr int c_OutputChannels = 2;
    // Frames mixed at a time; also how long a gain change glides.
    static constexpr int c_BlockFrames = 256;
    // A frame longer than this (a stall, a breakpoint) renders no more than this much sound.
    static constexpr int c_MaxFramesPerAdvance = c_OutputFrequency / 4;
    static constexpr int c_DefaultMaxRealVoices = 32;

    // Advances by `seconds` of unscaled time: renders the frames that time covers (fractions carried to the next call),
    // or the number `sink` asks for, into `sink` (rendered and dropped when null). Negative or NaN time counts as 0.
    static void Advance(float seconds, AudioSink* sink);
    // Renders `frames` frames into `sink` (dropped when null); at most c_MaxFramesPerAdvance at a time.
    static void Render(int frames, AudioSink* sink);

    // How many playing sources are mixed; the others go on silently (see AudioSource). At least 1.
    static int MaxRealVoices();
    static void SetMaxRealVoices(int count);
    // Of the playing sources, how many the last render mixed and how many it only advanced.
    static int RealVoiceCount();
    static int VirtualVoiceCount();
    // Frames rendered since start.
    static uint64_t FramesRendered();

    // Tests only: forgets every source and listener, the listener's volume and pause, the voice limit and the clock.
    static void ResetForTests();

private:
    struct Mixing;
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioMixer;
    static void AddSource(AudioSource* source);
    static void RemoveSource(AudioSource* source);
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
    static void AddMixer(AudioMixer* mixer);
    static void RemoveMixer(AudioMixer* mixer);
    // The per-frame hook at the render step, added with the first source, listener or mixer.
    static void EnsureFrameHook();
    // The listener's global state, kept here with the rest of the mixer's state.
    static float& ListenerVolume();
    static bool& ListenerPaused();
    static AudioListener* CurrentListener();
};

} // namespace Engine
