// The mixer description reader on any text: refused with a reason, or a mixer whose groups form one tree and whose
// every exposed parameter reads back within its group's range.

#include "engine/audio/AudioMixer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    std::string error;
    const auto mixer = Engine::AudioMixer::Parse("fuzz", QuorvaneFuzz::Text(data, size), error);
    if (!mixer)
    {
        QuorvaneFuzz::Check(!error.empty());
        return 0;
    }
    const auto& groups = mixer->Groups();
    QuorvaneFuzz::Check(!groups.empty() && groups.size() <= static_cast<size_t>(Engine::AudioMixer::c_MaxGroups));
    QuorvaneFuzz::Check(groups.front()->Parent() == nullptr);
    for (size_t i = 1; i < groups.size(); ++i)
        QuorvaneFuzz::Check(groups[i]->Parent() != nullptr && groups[i]->Mixer() == mixer.Get());
    for (const std::string& name : mixer->ParameterNames())
    {
        float value = 0.0f;
        QuorvaneFuzz::Check(mixer->GetParameter(name, value));
        QuorvaneFuzz::Check(value >= Engine::AudioMixerGroup::c_SilenceDecibels &&
                            value <= Engine::AudioMixerGroup::c_NoLowpassHertz);
        QuorvaneFuzz::Check(mixer->SetParameter(name, value) && mixer->ClearParameter(name));
    }
    return 0;
}
