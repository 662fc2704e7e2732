/*
 * Encodes float samples into sound files held in memory, and makes and measures test signals.
 * libsndfile writes through five callbacks that treat a GrowingFile as a seekable file;
 * EncodeSound opens it, writes the frames, closes it and returns the bytes. The callbacks reach
 * their file through the user pointer, so encodings share no state.
 */
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace QuorvaneTest
{

namespace
{

struct GrowingFile
{
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user)
{
    return static_cast<sf_count_t>(static_cast<GrowingFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<GrowingFile*>(user);
    const sf_count_t base = whence == SEEK_CUR   ? file->position
                            : whence == SEEK_END ? static_cast<sf_count_t>(file->bytes.size())
                                                 : 0;
    // SEEK_END with offset -4 on 44 bytes gives 40. A position below zero becomes 0, while one
    // past the end is allowed and left for the next write to fill.
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<GrowingFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    // With 10 bytes, position 8 and count 4 this gives 2; a position past the end gives a negative
    // rest, which becomes 0.
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    std::copy_n(file->bytes.data() + file->position, static_cast<size_t>(n), static_cast<char*>(out));
    file->position += n;
    return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user)
{
    auto* file = static_cast<GrowingFile*>(user);
    const auto end = static_cast<size_t>(file->position + count);
    // Grows but never shrinks, since an encoder can go back to rewrite header sizes and the data
    // behind them must stay. A gap is filled with zeros.
    if (file->bytes.size() < end) file->bytes.resize(end);
    std::copy_n(static_cast<const char*>(data), static_cast<size_t>(count),
                file->bytes.data() + static_cast<size_t>(file->position));
    file->position += count;
    return count;
}

sf_count_t Tell(void* user)
{
    return static_cast<GrowingFile*>(user)->position;
}

int FormatOf(SoundFileKind kind)
{
    switch (kind)
    {
    case SoundFileKind::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileKind::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFileKind::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return 0;
}

} // namespace

std::string EncodeSound(SoundFileKind kind, int channels, int rate, const std::vector<float>& samples)
{
    GrowingFile file;
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = FormatOf(kind);
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound)
    {
        ADD_FAILURE() << "the encoder refused: " << sf_strerror(nullptr);
        return {};
    }
    // Counts whole frames: 7 samples on 2 channels give 3 frames, and the last sample is left out.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    EXPECT_EQ(sf_writef_float(sound, samples.data(), frames), frames);
    // Closing completes the file, so the bytes are taken only afterwards.
    sf_close(sound);
    return file.bytes;
}

std::vector<float> Sine(float hz, float amplitude, int rate, int frames, int channels)
{
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // The phase step per frame in radians: 1000 Hz at a rate of 48000 makes a full turn every 48
    // frames.
    const double step = 2.0 * M_PI * hz / rate;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<float>(amplitude * std::sin(step * i)));
    return samples;
}

double Rms(const std::vector<float>& interleaved, int channels, int channel)
{
    double sum = 0;
    size_t count = 0;
    // Channel 1 of 2 visits the indices 1, 3, 5 and so on.
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += static_cast<size_t>(channels), ++count)
        sum += static_cast<double>(interleaved[i]) * interleaved[i];
    // No samples give 0 instead of a division by zero. A sine of amplitude 0.5 over whole cycles
    // gives about 0.354.
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

} // namespace QuorvaneTest
