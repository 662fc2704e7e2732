#pragma once
// Engine::AudioMixerGroup: one bus of an AudioMixer. Sources routed to a group (AudioSource::SetOutputGroup) and the
// group's child groups are summed into it; the bus is low-pass filtered, scaled by its volume and summed into its
// parent group, or into the output for the mixer's root group.
//
// Groups are made with their mixer, which owns them; a group outlived by its mixer is cut off (Mixer() null) and the
// sources routed to it are heard straight from the output.

#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace Engine
{

class AudioEngine;
class AudioMixer;

class AudioMixerGroup : public Object
{
public:
    // At or below this volume a group is silent.
    static constexpr float c_SilenceDecibels = -80.0f;
    static constexpr float c_MaxDecibels = 20.0f;
    // At or above this cutoff a group is not filtered (nothing audible is cut).
    static constexpr float c_NoLowpassHertz = 22000.0f;
    static constexpr float c_MinLowpassHertz = 10.0f;

    // Made by AudioMixer; public for Engine::New.
    AudioMixerGroup(std::string name, std::string path, AudioMixerGroup* parent);
    ~AudioMixerGroup() override;

    // "Master/Music/Music1": the names from the root down.
    const std::string& Path() const { return m_Path; }
    // The mixer that owns the group; null once the mixer is gone.
    AudioMixer* Mixer() const { return m_Mixer; }
    // Raw link to the parent group, valid while the mixer lives; null for the root.
    AudioMixerGroup* Parent() const { return m_Parent; }

    // Volume in decibels, clamped to [c_SilenceDecibels, c_MaxDecibels]; 0 leaves the bus as it is.
    float Volume() const { return m_Decibels; }
    // NaN is refused (false, unchanged).
    bool SetVolume(float decibels);
    // Low-pass cutoff in hertz, clamped to [c_MinLowpassHertz, c_NoLowpassHertz].
    float LowpassCutoff() const { return m_Cutoff; }
    bool SetLowpassCutoff(float hertz);

    // The linear gain of a volume: 10^(dB / 20), 0 at or below c_SilenceDecibels.
    static float DecibelsToGain(float decibels);

private:
    friend class AudioEngine;
    friend class AudioMixer;

    std::string m_Path;
    AudioMixerGroup* m_Parent = nullptr;
    AudioMixer* m_Mixer = nullptr;
    float m_Decibels = 0.0f;
    float m_Cutoff = c_NoLowpassHertz;

    // Mixing state, owned by the engine's render pass: the bus of one block, the gain reached, the filter.
    std::vector<float> m_Bus;
    float m_Gain = 1.0f;
    bool m_GainSet = false;
    float m_FilterCutoff = 0.0f; // the cutoff the coefficients were made for; 0: none yet
    float m_B0 = 1.0f, m_B1 = 0.0f, m_B2 = 0.0f, m_A1 = 0.0f, m_A2 = 0.0f;
    float m_State[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}}; // per channel, transposed direct form II
};

} // namespace Engine
