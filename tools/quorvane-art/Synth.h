#pragma once
// A tiny deterministic synthesiser for the placeholder sounds: oscillators with pitch glides, filtered noise,
// formant "voices", envelopes, and a loop buffer whose notes wrap around its end.

#include "tools/quorvane-art/Math.h"

#include <cstdint>
#include <vector>

namespace QuorvaneArt
{

inline constexpr int c_SampleRate = 44100;

enum class Wave
{
    Sine,
    Triangle, // odd harmonics falling as 1/n^2
    Square,   // odd harmonics falling as 1/n, band-limited
    Saw,      // every harmonic falling as 1/n, band-limited
    Bell,     // inharmonic partials of a small bell
    Organ     // octave and fifth drawbars
};

// Attack and release in seconds; the level decays exponentially by decay per second after the attack (0: held).
struct Envelope
{
    double attack = 0.005;
    double release = 0.05;
    double decay = 0;
};

struct Note
{
    double start = 0;    // seconds
    double length = 0.2; // seconds, release included
    double from = 440;   // Hz at the start
    double to = 0;       // Hz at the end (0: same as from); the glide is exponential
    double level = 0.5;
    Wave wave = Wave::Sine;
    Envelope env;
    double vibratoHz = 0, vibratoDepth = 0; // depth in semitones
};

// Frequency of a note given in semitones from A4 (440 Hz).
double NoteHz(double semitonesFromA4);

class Sound
{
public:
    explicit Sound(double seconds, bool loop = false);

    // Samples wrap around the end in a loop sound, so its end joins its start.
    void Add(const Note& note);
    // White noise through a two-pole band-pass (centre from -> to Hz, q), or low-passed when lowpass is set.
    void Noise(double start, double length, double level, double from, double to, double q, const Envelope& env,
               Rng& rng, bool lowpass = false);
    // A voiced syllable: a buzz at the pitch contour through three formant filters of a vowel.
    void Syllable(double start, double length, double pitchFrom, double pitchTo, double level, const double formants[3],
                  double breath, Rng& rng);
    // Adds a filtered echo of the whole sound (delay seconds, feedback gain).
    void Echo(double delay, double gain, int repeats);

    // Peak-normalised 16-bit samples faded in and out over fade seconds, the silent tail cut (a loop is kept whole).
    std::vector<int16_t> Finish(double peak, double fade = 0.006) const;
    double Seconds() const { return static_cast<double>(m_Samples.size()) / c_SampleRate; }

private:
    void Put(long index, double v);
    double EnvelopeAt(const Envelope& env, double t, double length) const;

    std::vector<double> m_Samples;
    bool m_Loop;
};

} // namespace QuorvaneArt
