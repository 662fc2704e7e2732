/*
 * Turns WAV or Ogg bytes, or ready-made samples, into a clip of interleaved floats. Decode
 * compares the first bytes with the wanted format, then checks that the container is whole, and
 * only then runs DecodeWav or DecodeOgg. Both decoders read through a MemoryFile, whose position
 * is the state their callbacks share, and report failure as a null result plus an error text.
 * Create takes samples directly under the same range limits. Both ways pass through Tame before
 * the buffer becomes const inside the clip.
 */
#include "engine/resources/AudioClip.h"

#include "engine/runtime/Console.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace Engine
{

namespace
{

// libsndfile reads the bytes through these callbacks, so nothing touches the file system.
struct MemoryFile
{
    std::string_view bytes;
    // Stays between 0 and the size: MemorySeek clamps it and the reads advance it by no more than
    // what is left. OggRead relies on this when it subtracts it from the size.
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// Returns the new position, or -1 for an unknown whence or a target before the start, which leaves
// the position as it was. With 100 bytes and position 90, SEEK_CUR by 20 compares 20 with the 10
// bytes left and stops at 100.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Offsets come from the file's own headers: a seek before the start fails, one past the end stops there (the sum
    // is never made when it could overflow).
    if (offset < 0 && base + offset < 0) return -1;
    file->position = offset > size - base ? size : base + offset;
    return file->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    if (count <= 0 || file->position >= size) return 0;
    const sf_count_t n = std::min(count, size - file->position);
    std::copy_n(file->bytes.data() + file->position, static_cast<size_t>(n), static_cast<char*>(out));
    file->position += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

struct SoundFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

const char* FormatName(AudioClip::FileFormat format)
{
    return format == AudioClip::FileFormat::Ogg ? "Ogg" : "WAV";
}

std::string RangeError(int channels, int frequency)
{
    if (channels < 1 || channels > AudioClip::c_MaxChannels)
        return std::to_string(channels) + " channels (1 or 2 are played)";
    return "a rate of " + std::to_string(frequency) + " Hz (" + std::to_string(AudioClip::c_MinFrequency) + " to " +
           std::to_string(AudioClip::c_MaxFrequency) + " Hz are played)";
}

// Goes from the highest byte down, so the machine's byte order does not matter: the bytes 10 27 00
// 00 (hex) give 0x2710, which is 10000. The caller makes sure that four bytes follow at.
uint32_t ReadLE32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The decoder plays what is there of a cut file; a cut is found from the container instead. A WAV file's data chunk
// must fit in the file (an unknown size, 0xFFFFFFFF, is taken as it is).
bool WavIsComplete(std::string_view bytes)
{
    if (bytes.substr(0, 4) != "RIFF") return true; // RF64 keeps its sizes elsewhere: the decoder checks them
    // The chunks start after the 12 bytes of RIFF, size and WAVE, which Decode has already
    // matched; with fewer bytes the unsigned subtraction below would wrap.
    size_t at = 12;
    while (bytes.size() - at >= 8)
    {
        const uint32_t size = ReadLE32(bytes, at + 4);
        const size_t available = bytes.size() - at - 8;
        if (bytes.substr(at, 4) == "data") return size == 0xFFFFFFFFu || size <= available;
        // A chunk before the data that reaches the end of the file leaves nothing to walk, so the
        // decoder judges the rest. Past this test the step cannot pass the end, pad byte included:
        // size 5 with 6 bytes available moves at by 8 + 5 + 1, exactly to the end.
        if (size >= available) return true;
        at += 8 + size + (size & 1u);
    }
    return true;
}

// An Ogg file is a run of whole pages, the last one marked as the end of its stream.
bool OggIsComplete(std::string_view bytes)
{
    constexpr size_t c_PageHeader = 27;
    size_t at = 0;
    bool ended = false;
    while (at < bytes.size())
    {
        if (bytes.size() - at < c_PageHeader || bytes.substr(at, 4) != "OggS") return false;
        const auto flags = static_cast<uint8_t>(bytes[at + 5]);
        const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
        if (bytes.size() - at - c_PageHeader < segments) return false;
        // The body length is the sum of the segment table, one byte per segment: entries 255, 255
        // and 40 make a body of 550 bytes.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += static_cast<uint8_t>(bytes[at + c_PageHeader + i]);
        if (bytes.size() - at - c_PageHeader - segments < body) return false;
        at += c_PageHeader + segments + body;
        // Overwritten by each page, so the flag of the last page decides; with no page at all the
        // result is false.
        ended = (flags & 0x04u) != 0;
    }
    return ended;
}

// Samples the mixer can sum without overflowing: finite, within full scale.
void Tame(std::vector<float>& samples)
{
    // The finite test comes first because std::clamp hands a NaN back unchanged. NaN and both
    // infinities become silence, while 1.5 becomes 1.
    for (float& sample : samples)
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

bool InRange(int channels, int frequency)
{
    return channels >= 1 && channels <= AudioClip::c_MaxChannels && frequency >= AudioClip::c_MinFrequency &&
           frequency <= AudioClip::c_MaxFrequency;
}

// Decoded frames are added in chunks: an announced length is only a hint, never the size of an allocation.
constexpr int64_t c_ChunkFrames = 16384;

std::string TooLong()
{
    return "more than " + std::to_string(AudioClip::c_MaxFrames) + " sample frames";
}

std::shared_ptr<AudioSamples> DecodeWav(std::string_view bytes, std::string& error)
{
    // Declared before the sound file handle, so it is destroyed after it: the callbacks use it
    // until sf_close.
    MemoryFile memory{bytes, 0};
    SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file)
    {
        error = std::string("unreadable WAV data (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64)
    {
        error = "the file holds no WAV sound";
        return nullptr;
    }
    if (!InRange(info.channels, info.samplerate))
    {
        error = RangeError(info.channels, info.samplerate);
        return nullptr;
    }
    if (info.frames > AudioClip::c_MaxFrames)
    {
        error = "the file announces " + std::to_string(info.frames) + " sample frames, " + TooLong();
        return nullptr;
    }
    // Integer samples come out in [-1, 1].
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    auto samples = std::make_shared<AudioSamples>();
    samples->channels = info.channels;
    samples->frequency = info.samplerate;
    std::vector<float>& data = samples->data;
    const auto channels = static_cast<size_t>(info.channels);
    int64_t frames = 0;
    for (;;)
    {
        const size_t at = data.size();
        // Room for a whole chunk is made first and cut back to what was read. 20000 stereo frames
        // give 32768 floats after the first read and 40000 after the second; the third read
        // returns 0 and ends the loop.
        data.resize(at + static_cast<size_t>(c_ChunkFrames) * channels);
        const sf_count_t got = sf_readf_float(file.get(), data.data() + at, c_ChunkFrames);
        data.resize(at + static_cast<size_t>(std::max<sf_count_t>(got, 0)) * channels);
        if (got <= 0) break;
        frames += got;
        if (frames > AudioClip::c_MaxFrames)
        {
            error = TooLong();
            return nullptr;
        }
    }
    // In the loop, a read that stops on an error looks like the end of the sound; the error state
    // tells them apart.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    {
        error = std::string("broken WAV data (") + sf_strerror(file.get()) + ")";
        return nullptr;
    }
    if (frames < info.frames)
    {
        error = "the file is truncated";
        return nullptr;
    }
    return samples;
}

// Counts in items like fread, not in bytes. Dividing what is left by size, rather than multiplying
// size by count, avoids an overflowing product; a zero size leaves before the division.
size_t OggRead(void* out, size_t size, size_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    if (size == 0) return 0;
    const auto available = static_cast<size_t>(static_cast<sf_count_t>(file->bytes.size()) - file->position);
    const size_t items = std::min(count, available / size);
    std::copy_n(file->bytes.data() + file->position, items * size, static_cast<char*>(out));
    file->position += static_cast<sf_count_t>(items * size);
    return items;
}

// libvorbisfile wants 0 for success where MemorySeek returns the position.
int OggSeek(void* user, ogg_int64_t offset, int whence)
{
    return MemorySeek(static_cast<sf_count_t>(offset), whence, user) < 0 ? -1 : 0;
}

long OggTell(void* user)
{
    return static_cast<long>(static_cast<MemoryFile*>(user)->position);
}

struct VorbisFileCloser
{
    void operator()(OggVorbis_File* file) const { ov_clear(file); }
};

std::shared_ptr<AudioSamples> DecodeOgg(std::string_view bytes, std::string& error)
{
    MemoryFile memory{bytes, 0};
    const ov_callbacks callbacks{&OggRead, &OggSeek, nullptr, &OggTell};
    OggVorbis_File vorbis{};
    if (const int result = ov_open_callbacks(&memory, &vorbis, nullptr, 0, callbacks); result < 0)
    {
        error = "unreadable Ogg data (no Vorbis stream, error " + std::to_string(result) + ")";
        return nullptr;
    }
    // Guards the stream only after a successful open. The deleter calls ov_clear and does not free
    // the struct itself, which lives on the stack.
    const std::unique_ptr<OggVorbis_File, VorbisFileCloser> file(&vorbis);
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info)
    {
        error = "unreadable Ogg data (no Vorbis stream)";
        return nullptr;
    }
    const int channels = info->channels;
    // The rate is a long: a value above INT_MAX is capped rather than cut to its low bits, which
    // could land in the valid range. The capped value fails InRange.
    const int rate = info->rate > INT_MAX ? INT_MAX : static_cast<int>(info->rate);
    if (!InRange(channels, rate))
    {
        error = RangeError(channels, rate);
        return nullptr;
    }
    const ogg_int64_t announced = ov_pcm_total(file.get(), -1);
    if (announced > AudioClip::c_MaxFrames)
    {
        error = "the file announces " + std::to_string(announced) + " sample frames, " + TooLong();
        return nullptr;
    }
    auto samples = std::make_shared<AudioSamples>();
    samples->channels = channels;
    samples->frequency = rate;
    std::vector<float>& data = samples->data;
    int64_t frames = 0;
    for (;;)
    {
        float** planes = nullptr;
        int link = 0;
        // Gives at most the number of frames asked for and often fewer, so the loop goes on until
        // 0. The planes belong to libvorbisfile and hold until the next call.
        const long got = ov_read_float(file.get(), &planes, static_cast<int>(c_ChunkFrames), &link);
        if (got == 0) break;
        if (got < 0)
        {
            error = "broken Ogg data (error " + std::to_string(got) + ")";
            return nullptr;
        }
        // A chained file may change its layout between links: the clip has one.
        const vorbis_info* linkInfo = ov_info(file.get(), link);
        if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != info->rate)
        {
            error = "the file changes its channels or rate midway";
            return nullptr;
        }
        frames += got;
        if (frames > AudioClip::c_MaxFrames)
        {
            error = TooLong();
            return nullptr;
        }
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                data.push_back(planes[c][i]);
    }
    return samples;
}

} // namespace

// A null buffer becomes an empty one, so the accessors can use m_Samples without a test.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples) : m_Samples(std::move(samples))
{
    if (!m_Samples) m_Samples = std::make_shared<const AudioSamples>();
    SetName(std::move(name));
}

float AudioClip::Length() const
{
    const int frequency = m_Samples->frequency;
    // Divided as double because a float holds every whole number only up to 16777216, and a clip
    // may have 28800000 frames. 72000 frames at 48000 Hz give 1.5.
    return frequency > 0 ? static_cast<float>(static_cast<double>(Frames()) / frequency) : 0.0f;
}

Ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples)
{
    std::string error;
    // The first failing test supplies the message. The range comes first since the later tests
    // divide by channels; 5 samples for 2 channels leave a remainder of 1 and are refused.
    if (!InRange(channels, frequency))
        error = RangeError(channels, frequency);
    else if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0)
        error = std::to_string(samples.size()) + " samples are not a whole number of " + std::to_string(channels) +
                "-channel frames";
    else if (static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) > c_MaxFrames)
        error = "more than " + std::to_string(c_MaxFrames) + " sample frames";
    if (!error.empty())
    {
        Console::LogError("AudioClip.Create('" + name + "') failed - " + error);
        return nullptr;
    }
    auto buffer = std::make_shared<AudioSamples>();
    buffer->channels = channels;
    buffer->frequency = frequency;
    buffer->data = std::move(samples);
    Tame(buffer->data);
    return Ptr<AudioClip>(New<AudioClip>(std::move(name), std::move(buffer)));
}

Ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes, FileFormat format, std::string& error)
{
    if (bytes.empty())
    {
        error = "the file is empty";
        return nullptr;
    }
    // The container is told from its first bytes, so that a file is never read as another format than its name says.
    const bool riff = bytes.size() >= 12 && (bytes.substr(0, 4) == "RIFF" || bytes.substr(0, 4) == "RF64") &&
                      bytes.substr(8, 4) == "WAVE";
    const bool ogg = bytes.substr(0, 4) == "OggS";
    // Each flag must agree with the wanted format, which also refuses content that is neither. Ogg
    // content asked for as Wav fails on riff and is reported as Ogg. For a WAV, a match proves the
    // 12 bytes that WavIsComplete skips.
    if (riff != (format == FileFormat::Wav) || ogg != (format == FileFormat::Ogg))
    {
        error = riff || ogg ? std::string("the file holds no ") + FormatName(format) + " sound (its content is " +
                                  (riff ? "WAV" : "Ogg") + ")"
                            : std::string("the file is not ") + FormatName(format);
        return nullptr;
    }
    if (!(ogg ? OggIsComplete(bytes) : WavIsComplete(bytes)))
    {
        error = "the file is truncated";
        return nullptr;
    }
    std::shared_ptr<AudioSamples> samples = ogg ? DecodeOgg(bytes, error) : DecodeWav(bytes, error);
    if (!samples) return nullptr;
    if (samples->data.empty())
    {
        error = "the file holds no sample frame";
        return nullptr;
    }
    Tame(samples->data);
    samples->data.shrink_to_fit();
    return Ptr<AudioClip>(New<AudioClip>(std::move(name), std::move(samples)));
}

std::span<const std::string_view> AudioClip::ResourceExtensions()
{
    // Static, since the returned span only points to it.
    static constexpr std::array<std::string_view, 2> c_Extensions = {".wav", ".ogg"};
    return c_Extensions;
}

Ptr<AudioClip> AudioClip::FromResource(ResourceFile file)
{
    // The length test keeps size() - 4 from wrapping on a short path. The match is case-sensitive,
    // and any other ending is decoded as WAV.
    const bool ogg = file.path.size() >= 4 && file.path.compare(file.path.size() - 4, 4, ".ogg") == 0;
    std::string error;
    Ptr<AudioClip> clip = Decode(std::move(file.name), file.bytes, ogg ? FileFormat::Ogg : FileFormat::Wav, error);
    if (!clip) Console::LogError("Resources.Load() failed - '" + file.path + "': " + error);
    return clip;
}

} // namespace Engine
