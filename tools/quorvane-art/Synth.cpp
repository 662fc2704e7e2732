/*
 * Builds a sound by adding voices into one buffer of doubles and turns it into 16-bit samples at
 * the end. Add, Noise and Syllable each compute a sample from an oscillator or filter, multiply it
 * by the envelope and pass it to Put, which wraps or drops positions beyond the buffer. Levels may
 * exceed 1 on the way, because Finish scales the mix to the requested peak. Echo repeats only what
 * is already in the buffer, so it belongs after the voices it should affect. Noise and Syllable
 * draw from the caller's generator, which makes their order part of the result.
 */
#include "tools/quorvane-art/Synth.h"

#include <cmath>

namespace QuorvaneArt
{

double NoteHz(double semitones)
{
    // Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz and 3 about 523 Hz.
    return 440.0 * Exp2(semitones / 12.0);
}

// At least one sample is kept even for a zero length, so the remainder in Put never divides by
// zero.
Sound::Sound(double seconds, bool loop)
    : m_Samples(static_cast<size_t>(std::max(1.0, std::floor(seconds * c_SampleRate)))), m_Loop(loop)
{
}

void Sound::Put(long index, double v)
{
    const long n = static_cast<long>(m_Samples.size());
    // The second remainder handles negative positions: with n 100, index -3 gives -3, then 97. A
    // sound that does not loop drops what lies outside.
    if (m_Loop)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    m_Samples[static_cast<size_t>(index)] += v;
}

double Sound::EnvelopeAt(const Envelope& env, double t, double length) const
{
    if (t < 0 || t >= length) return 0;
    double g = 1;
    if (env.attack > 0 && t < env.attack) g = t / env.attack;
    // Decay counts from the end of the attack, so it starts at full level without a jump. The
    // release multiplies whatever is left: in a held note of 0.2 s with a release of 0.05, the
    // gain at 0.175 s is 0.5.
    if (env.decay > 0 && t > env.attack) g *= Exp(-(t - env.attack) * env.decay);
    const double untilEnd = length - t;
    if (env.release > 0 && untilEnd < env.release) g *= untilEnd / env.release;
    return g;
}

namespace
{

double WaveSample(Wave wave, double phase, double hz)
{
    const double x = c_TwoPi * phase;
    // Partials above 16 kHz are left out, so high notes do not alias.
    const int limit = std::max(1, static_cast<int>(16000.0 / std::max(hz, 1.0)));
    switch (wave)
    {
    case Wave::Sine:
        return Sin(x);
    case Wave::Triangle:
    {
        double s = 0;
        for (int k = 1, sign = 1; k <= std::min(limit, 9); k += 2, sign = -sign)
            s += sign * Sin(k * x) / (k * k);
        // 0.81 is close to 8 / pi^2, which brings the peak of the odd 1/k^2 series near 1.
        return s * 0.81;
    }
    case Wave::Square:
    {
        double s = 0;
        for (int k = 1; k <= std::min(limit, 11); k += 2)
            s += Sin(k * x) / k;
        return s * 0.9;
    }
    case Wave::Saw:
    {
        double s = 0;
        for (int k = 1; k <= std::min(limit, 12); ++k)
            s += Sin(k * x) / k;
        return s * 0.55;
    }
    case Wave::Bell:
        return 0.6 * Sin(x) + 0.25 * Sin(2.76 * x) + 0.12 * Sin(5.4 * x) + 0.06 * Sin(8.93 * x);
    case Wave::Organ:
        return 0.5 * Sin(x) + 0.3 * Sin(2 * x) + 0.15 * Sin(3 * x) + 0.08 * Sin(4 * x);
    }
    return 0;
}

// Band-pass (or low-pass) biquad of the classic cookbook form, coefficients renewed as the centre glides.
struct Biquad
{
    // The last two inputs and outputs are the filter's memory, so each voice needs its own filter.
    // Set leaves them alone, which lets the centre move while the sound runs.
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(double hz, double q, bool lowpass)
    {
        // The clamp, 20 to 19845 Hz, keeps the angle below pi and alpha positive; q must be above
        // zero.
        const double w = c_TwoPi * Clamp(hz, 20.0, c_SampleRate * 0.45) / c_SampleRate;
        const double alpha = Sin(w) / (2.0 * q), cw = Cos(w), a0 = 1.0 + alpha;
        if (lowpass)
        {
            b0 = (1.0 - cw) * 0.5 / a0;
            b1 = (1.0 - cw) / a0;
            b2 = b0;
        }
        else
        {
            b0 = alpha / a0;
            b1 = 0;
            b2 = -alpha / a0;
        }
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

void Sound::Add(const Note& n)
{
    const long first = static_cast<long>(std::floor(n.start * c_SampleRate));
    const long count = static_cast<long>(n.length * c_SampleRate);
    const double to = n.to > 0 ? n.to : n.from;
    double phase = 0;
    for (long i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / c_SampleRate;
        const double u = t / n.length;
        // Equal times give equal ratios: from 220 to 880 Hz the middle is 440. Both ends must be
        // positive for the logarithm.
        double hz = n.from * Exp(u * Log(to / n.from));
        if (n.vibratoDepth > 0) hz *= Exp2(n.vibratoDepth / 12.0 * Sin(c_TwoPi * n.vibratoHz * t));
        // The phase is summed step by step, so a changing pitch bends the wave without breaking
        // it.
        phase += hz / c_SampleRate;
        phase -= std::floor(phase);
        Put(first + i, n.level * EnvelopeAt(n.env, t, n.length) * WaveSample(n.wave, phase, hz));
    }
}

void Sound::Noise(double start, double length, double level, double from, double to, double q, const Envelope& env,
                  Rng& rng, bool lowpass)
{
    const long first = static_cast<long>(std::floor(start * c_SampleRate));
    const long count = static_cast<long>(length * c_SampleRate);
    Biquad f;
    for (long i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / c_SampleRate;
        // Coefficients are renewed every 32 samples, about 0.7 ms. Here to has no zero default as
        // in a note; both frequencies must be positive.
        if (i % 32 == 0) f.Set(from * Exp(t / length * Log(to / from)), q, lowpass);
        const double white = rng.Unit() * 2.0 - 1.0;
        Put(first + i, level * EnvelopeAt(env, t, length) * f.Run(white) * (lowpass ? 1.0 : 3.0));
    }
}

void Sound::Syllable(double start, double length, double pitchFrom, double pitchTo, double level,
                     const double formants[3], double breath, Rng& rng)
{
    const long first = static_cast<long>(std::floor(start * c_SampleRate));
    const long count = static_cast<long>(length * c_SampleRate);
    Biquad f[3];
    const double gains[3] = {1.0, 0.7, 0.35};
    for (int k = 0; k < 3; ++k)
        f[k].Set(formants[k], 6.0 + 2.0 * k, false);
    // The fields are attack, release, decay: the release takes the last 35% of the syllable and
    // the level is otherwise held.
    const Envelope env{0.012, length * 0.35, 0};
    double phase = 0;
    for (long i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / c_SampleRate;
        const double u = t / length;
        const double hz = pitchFrom * Exp(u * Log(pitchTo / pitchFrom)) * (1.0 + 0.012 * Sin(c_TwoPi * 5.5 * t));
        phase += hz / c_SampleRate;
        phase -= std::floor(phase);
        // A glottal buzz: a falling ramp with its corners softened.
        const double buzz = 1.0 - 2.0 * phase + breath * (rng.Unit() * 2.0 - 1.0);
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += gains[k] * f[k].Run(buzz);
        Put(first + i, level * 4.0 * EnvelopeAt(env, t, length) * v);
    }
}

void Sound::Echo(double delay, double gain, int repeats)
{
    const long d = static_cast<long>(delay * c_SampleRate);
    if (d <= 0) return;
    // Repeats are made from this copy, so they do not echo each other. With gain 0.5 they come at
    // 0.5, 0.25 and 0.125; those past the end wrap in a loop and are lost otherwise.
    const std::vector<double> dry = m_Samples;
    double g = gain;
    for (int r = 1; r <= repeats; ++r, g *= gain)
    {
        double lp = 0;
        for (size_t i = 0; i < dry.size(); ++i)
        {
            lp += (dry[i] - lp) * 0.35; // each repeat a little duller
            Put(static_cast<long>(i) + d * r, g * lp);
        }
    }
}

std::vector<int16_t> Sound::Finish(double peak, double fade) const
{
    double maxAbs = 0;
    for (const double v : m_Samples)
        maxAbs = std::max(maxAbs, std::fabs(v));
    // A silent buffer gets gain 0, which avoids dividing by zero.
    const double gain = maxAbs > 1e-12 ? peak / maxAbs : 0.0;
    // A silent tail is cut 30 ms after the last audible sample; clips stay at least 0.2 s long.
    size_t n = m_Samples.size();
    if (!m_Loop)
    {
        size_t last = 0;
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(m_Samples[i] * gain) > 0.0005) last = i;
        n = std::min(
            n, std::max(last + static_cast<size_t>(0.03 * c_SampleRate), static_cast<size_t>(0.2 * c_SampleRate)));
    }
    // A loop gets no fade, since that would leave a dip where its end meets its start.
    const size_t fadeN = m_Loop ? 0 : static_cast<size_t>(fade * c_SampleRate);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
    {
        double v = m_Samples[i] * gain;
        if (fadeN > 0)
        {
            // Distance to the nearer end. With 0.006 s the fade is 264 samples: the gain is 0 at
            // the edge and 0.5 at 132.
            const size_t edge = std::min(i, n - 1 - i);
            if (edge < fadeN) v *= 0.5 - 0.5 * Cos(c_Pi * static_cast<double>(edge) / fadeN);
        }
        out[i] = static_cast<int16_t>(std::nearbyint(Clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

} // namespace QuorvaneArt
