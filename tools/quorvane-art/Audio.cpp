/*
 * Packs 16-bit samples into complete audio files held in a string. The WAV path writes a 44-byte
 * header and then the samples, all through two little-endian helpers. The Ogg path feeds the
 * samples to libvorbis in chunks, passes the resulting packets to an ogg stream and appends each
 * page as it comes out. Both take interleaved samples, so a stereo vector holds left and right in
 * turn.
 */
#include "tools/quorvane-art/Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace QuorvaneArt
{

namespace
{

// Low byte first, as RIFF requires: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    // One second of stereo at 44100 Hz has 88200 samples, so 176400 data bytes. The RIFF size is
    // then 176436, since it counts the 36 header bytes after itself, the byte rate is 176400 and
    // the frame size 4.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint32_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (const int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

namespace
{

// The serial number of every stream the generator writes; any fixed value keeps the files reproducible.
constexpr int c_StreamSerial = 0x51A7E5ED;

// The page points into memory owned by the stream, so its bytes are copied out before the next
// call on that stream.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

std::string EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate, float quality)
{
    // A sample count that does not divide by the channels would leave a broken last frame. An
    // empty vector passes this test.
    if (channels < 1 || channels > 2 || sampleRate < 8000 || samples.size() % static_cast<size_t>(channels) != 0) return {};
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0)
    {
        // The info structure must be cleared even when the encoder setup fails.
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    // Each step builds on the one before: the analysis state needs the configured info, and the
    // block needs the analysis state.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, c_StreamSerial);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // For 2500 frames the chunks are 1024, 1024, 452 and then 0. Writing 0 frames tells the
        // encoder that the input is over.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            // The encoder wants one float array per channel, so the samples are separated here.
            // Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just under 1.0.
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(samples[(done + i) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained until nothing is left.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (chunk == 0 && !ended)
        {
            // The last packet may still wait in the stream.
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                AppendPage(out, page);
                if (ogg_page_eos(&page)) ended = true;
            }
            // Set even if no end page was seen, so the loop cannot run forever.
            ended = true;
        }
    }

    // Torn down in the reverse order of setup; the info goes last because the analysis state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace QuorvaneArt
