/*
 * Mixes playing sources into blocks of interleaved stereo floats and hands each block to a sink. A
 * frame hook calls Advance, which turns elapsed time into a frame count; Render then calls
 * PrepareRender once to fix targets, voices and filters, and RenderBlock for every block. Within a
 * block, sources are summed into group buses or the output, then the buses are folded from
 * children to parents. Sources, listeners and mixers add themselves to one process-wide
 * EngineState, which holds them by raw pointer and relies on their removing themselves.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Number.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine
{

namespace
{

// Two floats per frame, left then right: 256 frames make 512 samples.
constexpr size_t c_BlockSamples = static_cast<size_t>(AudioEngine::c_BlockFrames) * AudioEngine::c_OutputChannels;
constexpr uint64_t c_FractionMask = (uint64_t{1} << 32) - 1;
// Two to the power of -32: turns the low half of a 32.32 position into a fraction from 0 to 1 for
// interpolation.
constexpr float c_FractionScale = 1.0f / 4294967296.0f;

// The pointers are not owned. An object must leave its list before it dies, or the next render
// reads freed memory.
struct EngineState
{
    std::vector<AudioSource*> sources; // enabled, in enable order
    // The front entry is the one heard, so the order of this list decides the current listener.
    std::vector<AudioListener*> listeners;
    std::vector<AudioMixer*> mixers; // in creation order
    // Scratch of the render pass, kept to avoid allocating per frame.
    std::vector<AudioSource*> voices;
    // A sorted copy of voices. Sorting voices itself would change the order in which floats are
    // summed, and with it the last bits of the output.
    std::vector<AudioSource*> ranking;
    std::array<float, c_BlockSamples> output{};
    // The part of a frame left over by Advance, below 1 between calls.
    double carriedFrames = 0;
    // Source of m_EnableOrder, which settles ties when voices are ranked.
    uint64_t enableCounter = 0;
    uint64_t framesRendered = 0;
    int maxRealVoices = AudioEngine::c_DefaultMaxRealVoices;
    int realVoices = 0;
    int virtualVoices = 0;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    // Zero until the frame hook has been added.
    int hook = 0;
};

// Never destroyed: mixers and sources held by other process-wide state (the resource cache) leave it at exit.
EngineState& State()
{
    static EngineState* const state = new EngineState;
    return *state;
}

// Replaces NaN and infinities ahead of a clamp, since std::clamp passes NaN through.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Gain for a distance: full up to the minimum, then falling by the mode's curve.
float Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance)
{
    const float lower = std::max(Finite(minDistance, 1.0f), 0.0f);
    // Held at or above lower, so a maximum set below the minimum cannot turn the range round.
    const float upper = std::max(Finite(maxDistance, 500.0f), lower);
    if (distance <= lower) return 1.0f;
    // With a minimum of 1 and a maximum of 11, a distance of 6 gives (11 - 6) / (11 - 1) = 0.5. An
    // empty range drops straight to silence past the minimum.
    if (mode == AudioRolloffMode::Linear)
        return upper > lower ? std::clamp((upper - distance) / (upper - lower), 0.0f, 1.0f) : 0.0f;
    // Any mode other than Linear takes this inverse law. With a minimum of 1, distance 4 gives
    // 0.25; past the maximum the gain stops falling and stays at lower / upper instead of reaching
    // zero.
    return lower / std::min(distance, upper);
}

// The clip's step through its frames per output frame, 32.32 fixed point.
uint64_t StepOf(const AudioSamples& samples, float pitch)
{
    // A 24000 Hz clip at pitch 1 gives 0.5, stored as 2^31: every clip frame spans two output
    // frames. A pitch of zero or less gives a step of 0, which holds the voice in place, and a
    // pitch that is not finite counts as 1.
    const double ratio = static_cast<double>(samples.frequency) / AudioEngine::c_OutputFrequency *
                         std::clamp(Finite(pitch, 1.0f), 0.0f, AudioSource::c_MaxPitch);
    return static_cast<uint64_t>(std::max<int64_t>(Number::ToInt64(std::ldexp(ratio, 32)), 0));
}

// One stretch of a voice where every frame read and its successor lie inside the clip: no bounds to test per frame.
template <int Channels, bool Glide>
void MixStretch(const float* data, uint64_t& position, uint64_t step, float* out, int count, const float* gain,
                const float* gainStep, int glideFrom)
{
    float left = gain[0];
    float right = gain[1];
    for (int i = 0; i < count; ++i)
    {
        if constexpr (Glide)
        {
            // glideFrom counts the frames of this block already mixed, so a ramp split over
            // several stretches continues without a jump. The + 1 makes the block's last frame
            // land on the target: from 0 to 1 over 256 frames, the first frame gets 1/256 and the
            // last 256/256.
            const auto k = static_cast<float>(glideFrom + i + 1);
            left = gain[0] + gainStep[0] * k;
            right = gain[1] + gainStep[1] * k;
        }
        // The high 32 bits are the frame index; frames are interleaved, hence the factor.
        const size_t at = static_cast<size_t>(position >> 32) * Channels;
        const float fraction = static_cast<float>(static_cast<uint32_t>(position & c_FractionMask)) * c_FractionScale;
        if constexpr (Channels == 1)
        {
            const float sample = data[at] + (data[at + 1] - data[at]) * fraction;
            out[2 * i] += sample * left;
            out[2 * i + 1] += sample * right;
        }
        else
        {
            out[2 * i] += (data[at] + (data[at + 2] - data[at]) * fraction) * left;
            out[2 * i + 1] += (data[at + 1] + (data[at + 3] - data[at + 1]) * fraction) * right;
        }
        // The position is the caller's, passed by reference, so the next stretch resumes exactly
        // where this one stopped.
        position += step;
    }
}

// Picks the instantiation once per stretch, which keeps the glide test out of the loop over
// frames.
template <int Channels>
void MixStretch(bool glide, const float* data, uint64_t& position, uint64_t step, float* out, int count,
                const float* gain, const float* gainStep, int glideFrom)
{
    if (glide)
        MixStretch<Channels, true>(data, position, step, out, count, gain, gainStep, glideFrom);
    else
        MixStretch<Channels, false>(data, position, step, out, count, gain, gainStep, glideFrom);
}

} // namespace

// The render pass, a member so that it may reach the mixing state of sources, groups and listeners.
struct AudioEngine::Mixing
{
    // Mixes `frames` frames of a voice into `out` (or only moves it on when it is not heard) and ends a clip that does
    // not loop at its last frame.
    static void MixVoice(AudioSource& voice, const AudioSamples& clip, bool heard, float* out, int frames,
                         const float* startGain, const float* gainStep, bool glide, bool loop, uint64_t step)
    {
        // The clip must hold at least one frame, as clipFrames - 1 and the modulo below depend on
        // it, and be mono or stereo, as one channel is the only count told apart from two.
        const auto clipFrames = static_cast<uint64_t>(clip.Frames());
        const uint64_t end = clipFrames << 32;
        const uint64_t lastStart = (clipFrames - 1) << 32; // the last frame: its successor needs a test
        uint64_t position = voice.m_Position;
        const float* data = clip.data.data();
        const int channels = clip.channels;
        int done = 0;
        while (done < frames)
        {
            // Tested ahead of each stretch. A clip that runs out exactly at the end of a block is
            // therefore only stopped when the next block begins.
            if (position >= end)
            {
                if (!loop)
                {
                    // Returns without the write-back at the end, so the local position does not
                    // overwrite what Stop leaves in the voice.
                    voice.Stop();
                    return;
                }
                // The modulo keeps the overshoot, so the loop stays in phase: in a clip of 100
                // frames, position 100.5 becomes 0.5. It also copes with a step longer than the
                // whole clip.
                position %= end;
            }
            int count = frames - done;
            if (!heard)
            {
                // Unheard: the same position arithmetic, in one step per stretch.
                const uint64_t left = end - position;
                // The number of steps needed to reach the end, rounded up. A step of 0 never gets
                // there and would divide by zero, so it takes all the remaining frames.
                const uint64_t reach = step == 0 ? static_cast<uint64_t>(count) : (left + step - 1) / step;
                const int n = static_cast<int>(std::min<uint64_t>(reach, static_cast<uint64_t>(count)));
                position += step * static_cast<uint64_t>(n);
                done += n;
                continue;
            }
            // Below lastStart the following frame exists, which is what MixStretch needs to read
            // ahead without a test.
            if (position < lastStart)
            {
                // Rounded up so that it counts the reads that start before lastStart: with 5 units
                // left and a step of 2, the reads at 0, 2 and 4 qualify, and (5 + 2 - 1) / 2 = 3.
                const uint64_t reach =
                    step == 0 ? static_cast<uint64_t>(count) : (lastStart - position + step - 1) / step;
                count = static_cast<int>(std::min<uint64_t>(reach, static_cast<uint64_t>(count)));
                if (channels == 1)
                    MixStretch<1>(glide, data, position, step, out + 2 * done, count, startGain, gainStep, done);
                else
                    MixStretch<2>(glide, data, position, step, out + 2 * done, count, startGain, gainStep, done);
                done += count;
                continue;
            }
            // The last frame: it leads to the first when looping, and holds otherwise.
            const auto k = static_cast<float>(done + 1);
            // The same ramp as in MixStretch, so gain runs on smoothly through the frames mixed
            // one at a time here.
            const float left = glide ? startGain[0] + gainStep[0] * k : startGain[0];
            const float right = glide ? startGain[1] + gainStep[1] * k : startGain[1];
            const size_t at = static_cast<size_t>(position >> 32) * static_cast<size_t>(channels);
            // Index 0 blends the last frame into the first, so a loop has no step at the seam.
            // Using the frame itself makes the difference zero, which holds its value.
            const size_t next = loop ? 0 : at;
            const float fraction =
                static_cast<float>(static_cast<uint32_t>(position & c_FractionMask)) * c_FractionScale;
            if (channels == 1)
            {
                const float sample = data[at] + (data[next] - data[at]) * fraction;
                out[2 * done] += sample * left;
                out[2 * done + 1] += sample * right;
            }
            else
            {
                out[2 * done] += (data[at] + (data[next] - data[at]) * fraction) * left;
                out[2 * done + 1] += (data[at + 1] + (data[next + 1] - data[at + 1]) * fraction) * right;
            }
            position += step;
            ++done;
        }
        voice.m_Position = position;
    }

    // The heard position and right axis: the current listener's, or the origin's.
    struct Ears
    {
        Vector3 position = Vector3::Zero();
        Vector3 right = Vector3::Right();
    };

    static Ears ListenerEars()
    {
        Ears ears;
        // A listener without an owner is passed over before its node is asked for, which leaves
        // the origin and the default right axis.
        if (AudioListener* listener = AudioEngine::CurrentListener(); listener && listener->Owner())
        {
            const Node& node = listener->GetNode();
            ears.position = node.Position();
            ears.right = node.Right();
        }
        return ears;
    }

    // Works out a voice's step, target gains and bus for the coming render. The voice must have a
    // clip in m_Playing, and RenderBlock reads the results, so this has to run first.
    static void AimVoice(AudioSource& voice, const Ears& ears, float listenerVolume)
    {
        const AudioSamples& clip = *voice.m_Playing;
        voice.m_Step = StepOf(clip, voice.m_Pitch);
        // A volume that is not finite counts as silence, not as full gain.
        float gain = voice.m_Mute ? 0.0f : std::clamp(Finite(voice.m_Volume, 0.0f), 0.0f, 1.0f);
        if (!voice.m_IgnoreListenerVolume) gain *= listenerVolume;
        const float blend = std::clamp(Finite(voice.m_SpatialBlend, 0.0f), 0.0f, 1.0f);
        float pan = 0.0f;
        // With no spatial blend, or no owner to give a position, the source plays centred and
        // unattenuated.
        if (blend > 0.0f && voice.Owner())
        {
            const Vector3 offset = voice.GetNode().Position() - ears.position;
            const float distance = offset.Magnitude();
            float attenuation = 0.0f;
            // A distance that is not finite leaves the attenuation at 0, so a fully spatial source
            // falls silent and a half-blended one keeps half its gain.
            if (std::isfinite(distance))
            {
                attenuation = Attenuation(voice.m_RolloffMode, distance, voice.m_MinDistance, voice.m_MaxDistance);
                // A source on top of the ears has no direction; it stays centred instead of being
                // divided by a distance near zero.
                if (distance > 1e-6f)
                    pan = std::clamp(Vector3::Dot(offset, ears.right) / distance, -1.0f, 1.0f) * blend;
                // The dot product can still overflow into NaN for huge offsets, and the clamp
                // would let that through into the samples.
                if (!std::isfinite(pan)) pan = 0.0f;
            }
            // Blends between no attenuation and the full amount: with attenuation 0.25 and blend
            // 0.5 the factor is 1 - 0.75 * 0.5 = 0.625.
            gain *= 1.0f + (attenuation - 1.0f) * blend;
        }
        // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, and a centred
        // source keeps full gain on both.
        voice.m_TargetGain[0] = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
        voice.m_TargetGain[1] = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
        AudioMixerGroup* group = voice.m_OutputGroup ? voice.m_OutputGroup.Get() : nullptr;
        // A group that outlives its mixer is no longer cleared or mixed by RenderBlock, so its
        // sources go straight to the output.
        voice.m_Bus = group && group->Mixer() ? group : nullptr;
    }

    // Second-order Butterworth low-pass coefficients for the cutoff.
    static void AimFilter(AudioMixerGroup& group)
    {
        const float cutoff = group.LowpassCutoff();
        if (cutoff >= AudioMixerGroup::c_NoLowpassHertz)
        {
            // Zero marks the filter as off, which MixBus reads as filtered or not.
            group.m_FilterCutoff = 0.0f;
            return;
        }
        // The coefficients depend on the cutoff alone, so the trigonometry runs only when it
        // changes.
        if (cutoff == group.m_FilterCutoff) return;
        // MixBus leaves the filter's memory alone while the filter is off. Old values are cleared
        // on switching it on, or they would be heard as a burst; a change from one cutoff to
        // another keeps them.
        if (group.m_FilterCutoff == 0.0f)
            for (auto& channel : group.m_State)
                channel[0] = channel[1] = 0.0f;
        group.m_FilterCutoff = cutoff;
        const double w = 2.0 * std::numbers::pi * cutoff / AudioEngine::c_OutputFrequency;
        const double alpha = std::sin(w) / std::numbers::sqrt2; // sin(w) / (2 Q), Q = 1 / sqrt(2)
        const double cosine = std::cos(w);
        const double a0 = 1.0 + alpha;
        // Every coefficient is divided by a0, so MixBus needs no division. At 12000 Hz the cosine
        // is 0 and a0 about 1.707, giving 0.293, 0.586 and 0.293 here, with A1 at 0 and A2 about
        // 0.172; a constant signal then passes at gain 1.
        group.m_B0 = static_cast<float>((1.0 - cosine) / 2.0 / a0);
        group.m_B1 = static_cast<float>((1.0 - cosine) / a0);
        group.m_B2 = group.m_B0;
        group.m_A1 = static_cast<float>(-2.0 * cosine / a0);
        group.m_A2 = static_cast<float>((1.0 - alpha) / a0);
    }

    // Filters and scales a group's bus into its parent's bus or the output.
    static void MixBus(AudioMixerGroup& group, float* out, int frames)
    {
        const float target = AudioMixerGroup::DecibelsToGain(group.Volume());
        // A group mixed for the first time starts at its target; later changes ramp from the gain
        // the last block ended on.
        const float start = group.m_GainSet ? group.m_Gain : target;
        const float gainStep = (target - start) / static_cast<float>(frames);
        const bool glide = start != target;
        const bool filtered = group.m_FilterCutoff > 0.0f;
        float* bus = group.m_Bus.data();
        // One channel at a time, so that its two memory values can stay in locals through the
        // loop.
        for (int c = 0; c < 2; ++c)
        {
            float s0 = group.m_State[c][0];
            float s1 = group.m_State[c][1];
            for (int i = 0; i < frames; ++i)
            {
                float y = bus[2 * i + c];
                if (filtered)
                {
                    const float x = y;
                    // Transposed direct form II. s0 must be updated before s1, since it takes the
                    // s1 of the previous frame.
                    y = group.m_B0 * x + s0;
                    s0 = group.m_B1 * x - group.m_A1 * y + s1;
                    s1 = group.m_B2 * x - group.m_A2 * y;
                }
                const float gain = glide ? start + gainStep * static_cast<float>(i + 1) : target;
                // Added, never assigned: siblings and direct sources share the same destination.
                out[2 * i + c] += y * gain;
            }
            // Silence decays into denormals, which are slow on some processors.
            group.m_State[c][0] = std::fabs(s0) < 1e-20f ? 0.0f : s0;
            group.m_State[c][1] = std::fabs(s1) < 1e-20f ? 0.0f : s1;
        }
        group.m_Gain = target;
        group.m_GainSet = true;
    }

    // Renders one block of at most c_BlockFrames frames into s.output. Buses are cleared first,
    // then filled by voices, then mixed down; each stage depends on the one before it.
    static void RenderBlock(EngineState& s, int frames, bool advanceVoices)
    {
        float* output = s.output.data();
        std::fill_n(output, static_cast<size_t>(frames) * 2, 0.0f);
        for (AudioMixer* mixer : s.mixers)
            for (const auto& group : mixer->Groups())
                std::fill_n(group.Get()->m_Bus.data(), static_cast<size_t>(frames) * 2, 0.0f);

        // While the listener is paused the voices are skipped but the buses still run, so low-pass
        // tails die away and the sink receives silence.
        if (advanceVoices)
            for (AudioSource* voice : s.voices)
            {
                // The voice list is made once per render, so a voice that ended in an earlier
                // block is still in it.
                if (voice->m_State != AudioSource::State::Playing || !voice->m_Playing) continue;
                const float* target = voice->m_TargetGain;
                float start[2] = {target[0], target[1]};
                // A voice not mixed before starts at its target gain, which keeps the attack of a
                // sound from being faded in.
                if (voice->m_GainSet)
                {
                    start[0] = voice->m_Gain[0];
                    start[1] = voice->m_Gain[1];
                }
                // Targets stay fixed for a whole render, so a change ramps in its first block and
                // the later ones run at constant gain.
                const bool glide = start[0] != target[0] || start[1] != target[1];
                const float gainStep[2] = {(target[0] - start[0]) / static_cast<float>(frames),
                                           (target[1] - start[1]) / static_cast<float>(frames)};
                // A voice whose target has dropped to zero is still mixed while it glides,
                // otherwise muting it would cut it off with a click.
                const bool heard = voice->m_Real && (target[0] != 0.0f || target[1] != 0.0f || glide);
                float* out = voice->m_Bus ? voice->m_Bus->m_Bus.data() : output;
                // Copies: the voice may stop (and let go of its clip) on the way.
                const std::shared_ptr<const AudioSamples> clip = voice->m_Playing;
                MixVoice(*voice, *clip, heard, out, frames, start, gainStep, glide, voice->m_Loop, voice->m_Step);
                // Recorded for unheard voices too, so one that becomes audible again ramps from
                // its latest target.
                voice->m_Gain[0] = target[0];
                voice->m_Gain[1] = target[1];
                voice->m_GainSet = true;
            }

        for (AudioMixer* mixer : s.mixers)
        {
            const auto& groups = mixer->Groups();
            // Children come after their parents in the list: walking it backwards mixes every child first.
            for (size_t i = groups.size(); i-- > 0;)
            {
                AudioMixerGroup& group = *groups[i].Get();
                MixBus(group, group.Parent() ? group.Parent()->m_Bus.data() : output, frames);
            }
        }
    }

    static void PrepareRender(EngineState& s)
    {
        // Read once per render, so all voices are placed against the same ears.
        const Ears ears = ListenerEars();
        s.voices.clear();
        for (AudioSource* source : s.sources)
            if (source->m_State == AudioSource::State::Playing && source->m_Playing)
            {
                AimVoice(*source, ears, s.listenerVolume);
                // Every voice starts out real; those ranked beyond the limit lose it below.
                source->m_Real = true;
                s.voices.push_back(source);
            }
        const auto limit = static_cast<size_t>(s.maxRealVoices);
        if (s.voices.size() > limit)
        {
            s.ranking.assign(s.voices.begin(), s.voices.end());
            // Lower priority numbers come first, then louder voices, then those enabled earlier.
            // The last key keeps the result independent of how std::sort treats equals. With a
            // limit of 2, a quiet voice of priority 0 and the louder of two at priority 128 are
            // kept.
            std::sort(s.ranking.begin(), s.ranking.end(),
                      [](const AudioSource* a, const AudioSource* b)
                      {
                          if (a->m_Priority != b->m_Priority) return a->m_Priority < b->m_Priority;
                          const float loudA = std::max(a->m_TargetGain[0], a->m_TargetGain[1]);
                          const float loudB = std::max(b->m_TargetGain[0], b->m_TargetGain[1]);
                          if (loudA != loudB) return loudA > loudB;
                          return a->m_EnableOrder < b->m_EnableOrder;
                      });
            for (size_t i = limit; i < s.ranking.size(); ++i)
                s.ranking[i]->m_Real = false;
        }
        s.realVoices = static_cast<int>(std::min(s.voices.size(), limit));
        s.virtualVoices = static_cast<int>(s.voices.size()) - s.realVoices;
        for (AudioMixer* mixer : s.mixers)
            for (const auto& group : mixer->Groups())
                AimFilter(*group.Get());
    }
};

namespace
{

AudioSink* PlayerSink()
{
    // Without a current player the sink is null, and the engine still renders so that sources move
    // on and end.
    Player* player = Player::Current();
    return player ? player->GetBackend().AudioOutput() : nullptr;
}

} // namespace

void AudioEngine::Advance(float seconds, AudioSink* sink)
{
    EngineState& s = State();
    if (!(seconds > 0.0f)) seconds = 0.0f;
    // At 144 frames per second about 333.33 frames fall due each time: 333 are rendered and the
    // third is carried, so the sound does not drift behind the clock.
    s.carriedFrames += static_cast<double>(seconds) * c_OutputFrequency;
    const double whole = std::floor(s.carriedFrames);
    s.carriedFrames -= whole;
    // The cap is applied after the whole frames have been taken off the carry, so the excess is
    // dropped. A stall of one second renders 12000 frames and does not catch up on the other
    // 36000.
    const int elapsed = static_cast<int>(std::min<double>(whole, c_MaxFramesPerAdvance));
    Render(sink ? sink->FramesWanted(elapsed) : elapsed, sink);
}

void AudioEngine::Render(int frames, AudioSink* sink)
{
    EngineState& s = State();
    // Also bounds what a sink asks for, negative numbers included.
    frames = std::clamp(frames, 0, c_MaxFramesPerAdvance);
    // Leaves before PrepareRender, so the voice counts keep the values of the last real render.
    if (frames == 0) return;
    Mixing::PrepareRender(s);
    for (int done = 0; done < frames;)
    {
        // 800 frames become three blocks of 256 and one of 32; gain ramps divide by the block's
        // actual length, so a short block still ends on its target.
        const int n = std::min(c_BlockFrames, frames - done);
        Mixing::RenderBlock(s, n, !s.listenerPaused);
        if (sink) sink->Write(std::span<const float>(s.output.data(), static_cast<size_t>(n) * 2));
        done += n;
        s.framesRendered += static_cast<uint64_t>(n);
    }
}

int AudioEngine::MaxRealVoices()
{
    return State().maxRealVoices;
}
void AudioEngine::SetMaxRealVoices(int count)
{
    // Takes effect at the next render, when voices are ranked again.
    State().maxRealVoices = std::max(count, 1);
}
int AudioEngine::RealVoiceCount()
{
    return State().realVoices;
}
int AudioEngine::VirtualVoiceCount()
{
    return State().virtualVoices;
}
uint64_t AudioEngine::FramesRendered()
{
    return State().framesRendered;
}

void AudioEngine::AddSource(AudioSource* source)
{
    EngineState& s = State();
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end())
    {
        // A source that is enabled again gets a new number and goes to the end of the list, behind
        // equals that stayed enabled.
        source->m_EnableOrder = ++s.enableCounter;
        s.sources.push_back(source);
    }
    EnsureFrameHook();
}

void AudioEngine::RemoveSource(AudioSource* source)
{
    std::erase(State().sources, source);
}

void AudioEngine::AddListener(AudioListener* listener)
{
    EngineState& s = State();
    if (std::find(s.listeners.begin(), s.listeners.end(), listener) != s.listeners.end()) return;
    s.listeners.push_back(listener);
    EnsureFrameHook();
}

void AudioEngine::RemoveListener(AudioListener* listener)
{
    // Erasing keeps the order of the rest, so the next oldest listener takes over when the front
    // one leaves.
    std::erase(State().listeners, listener);
}

void AudioEngine::AddMixer(AudioMixer* mixer)
{
    // No test for duplicates: the mixer's constructor is what calls this, once per mixer. A second
    // entry would add its buses to the output twice.
    State().mixers.push_back(mixer);
    EnsureFrameHook();
}

void AudioEngine::RemoveMixer(AudioMixer* mixer)
{
    std::erase(State().mixers, mixer);
}

void AudioEngine::EnsureFrameHook()
{
    EngineState& s = State();
    // One hook serves the whole engine; a second would advance the sound twice per frame.
    if (s.hook == 0)
        s.hook = FrameHooks::Add(FramePhase::AfterRender, [] { Advance(Time::UnscaledDeltaTime(), PlayerSink()); });
}

float& AudioEngine::ListenerVolume()
{
    return State().listenerVolume;
}
bool& AudioEngine::ListenerPaused()
{
    return State().listenerPaused;
}

AudioListener* AudioEngine::CurrentListener()
{
    const auto& listeners = State().listeners;
    return listeners.empty() ? nullptr : listeners.front();
}

void AudioEngine::ResetForTests()
{
    EngineState& s = State();
    // The hook stays registered, and live mixers stay known: they leave the list themselves when they go.
    const int hook = s.hook;
    // Taken out before the state is overwritten. Sources and listeners are not kept, so those
    // still enabled stay unheard until they are added again.
    std::vector<AudioMixer*> mixers = std::move(s.mixers);
    s = EngineState{};
    s.hook = hook;
    s.mixers = std::move(mixers);
}

} // namespace Engine
