// The clip reader on any bytes, as a WAV and as an Ogg file: refused with a reason, or a clip within its limits whose
// every sample is finite.

#include "engine/resources/AudioClip.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    for (const auto format : {Engine::AudioClip::FileFormat::Wav, Engine::AudioClip::FileFormat::Ogg})
    {
        std::string error;
        const auto clip = Engine::AudioClip::Decode("fuzz", QuorvaneFuzz::Text(data, size), format, error);
        if (!clip)
        {
            QuorvaneFuzz::Check(!error.empty());
            continue;
        }
        QuorvaneFuzz::Check(clip->Channels() >= 1 && clip->Channels() <= Engine::AudioClip::c_MaxChannels);
        QuorvaneFuzz::Check(clip->Frequency() >= Engine::AudioClip::c_MinFrequency &&
                            clip->Frequency() <= Engine::AudioClip::c_MaxFrequency);
        QuorvaneFuzz::Check(clip->Frames() >= 1 && clip->Frames() <= Engine::AudioClip::c_MaxFrames);
        QuorvaneFuzz::Check(clip->Data().size() == static_cast<size_t>(clip->Frames()) * clip->Channels());
        for (const float sample : clip->Data())
            QuorvaneFuzz::Check(std::isfinite(sample));
    }
    return 0;
}
