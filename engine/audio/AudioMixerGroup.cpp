/*
 * Keeps a bus's volume and cutoff within range and sizes its mixing buffer once, for a whole
 * engine block. The setters only store values and leave the gain and filter state alone.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

AudioMixerGroup::AudioMixerGroup(std::string name, std::string path, AudioMixerGroup* parent)
    : m_Path(std::move(path)), m_Parent(parent),
      m_Bus(static_cast<size_t>(AudioEngine::c_BlockFrames) * AudioEngine::c_OutputChannels, 0.0f)
{
    SetName(std::move(name));
}

AudioMixerGroup::~AudioMixerGroup() = default;

bool AudioMixerGroup::SetVolume(float decibels)
{
    // Tested first because std::clamp would pass NaN through.
    if (std::isnan(decibels)) return false;
    m_Decibels = std::clamp(decibels, c_SilenceDecibels, c_MaxDecibels);
    return true;
}

bool AudioMixerGroup::SetLowpassCutoff(float hertz)
{
    if (std::isnan(hertz)) return false;
    m_Cutoff = std::clamp(hertz, c_MinLowpassHertz, c_NoLowpassHertz);
    return true;
}

float AudioMixerGroup::DecibelsToGain(float decibels)
{
    // The negated test also sends NaN to silence. -6 dB gives about 0.501, 20 dB gives 10.
    if (!(decibels > c_SilenceDecibels)) return 0.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(std::min(decibels, c_MaxDecibels)) / 20.0));
}

} // namespace Engine
