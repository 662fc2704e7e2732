#pragma once
// Containers for the placeholder sounds: 16-bit PCM WAV, and Ogg Vorbis with a fixed stream serial number.

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneArt
{

// A RIFF WAVE file of 16-bit PCM samples (interleaved when channels > 1).
std::string EncodeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);

// An Ogg Vorbis file at the given VBR quality (-0.1 to 1). The stream serial number is fixed and the encoder is
// deterministic, so the same samples give the same bytes. Mono or stereo from 8 kHz; empty on bad input or an
// encoder failure.
std::string EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate, float quality);

} // namespace QuorvaneArt
