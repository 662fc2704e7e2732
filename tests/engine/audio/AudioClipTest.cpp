/*
 * Checks how encoded sound files and raw samples become clips, and which input is refused. Sounds
 * are encoded in memory, then written to a temporary Resources folder and loaded by a path without
 * extension, packed into an asset package, or skipped in favour of plain samples given to
 * AudioClip::Create. A refusal is a null clip plus an error in m_Log, so the tests count log
 * entries as well as look at results.
 */
#include "engine/resources/AudioClip.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <cstdint>

namespace
{

using Engine::AudioClip;
using Engine::Ptr;
using Engine::Resources;
using QuorvaneTest::EncodeSound;
using QuorvaneTest::Sine;
using QuorvaneTest::SoundFileKind;
using testing::HasSubstr;

class AudioClipTest : public QuorvaneTest::TestEnvironment
{
protected:
    AudioClipTest()
    {
        // Resources is static, so what an earlier test left in it has to go before this test's
        // folder becomes the content path.
        Resources::ResetForTests();
        Engine::Application::SetContentPath(m_Content.Path());
    }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        m_Content.Write("Resources/" + relative, bytes);
    }

    QuorvaneTest::TempDir m_Content;
};

// Little-endian, as WAV headers need, whatever the byte order of the host: 16 becomes the bytes 10
// 00 00 00 in hex.
void Append32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file written by hand, so that its header can say anything.
std::string HandMadeWav(uint16_t channels, uint32_t rate, uint32_t declaredDataBytes, size_t actualDataBytes)
{
    std::string wav = "RIFF";
    // 36 is what lies between the size field and the samples: 4 bytes of WAVE, 24 of the fmt chunk
    // and 8 of the data chunk's header. The size counts the bytes really present, so 200 of them
    // give 236, and a false declaredDataBytes shows in the data chunk alone.
    Append32(wav, static_cast<uint32_t>(36 + actualDataBytes));
    wav += "WAVEfmt ";
    Append32(wav, 16);
    // The explicit length keeps the zero byte, at which a plain literal would end. The value is 1,
    // uncompressed PCM.
    wav += std::string("\x01\x00", 2);
    // The channel count and the block size further down are written as one byte and a zero, so
    // channels has to stay below 128 for channels * 2 to fit.
    wav.push_back(static_cast<char>(channels));
    wav.push_back('\0');
    Append32(wav, rate);
    Append32(wav, rate * channels * 2);
    wav.push_back(static_cast<char>(channels * 2));
    wav += std::string("\0\x10\0", 3);
    wav += "data";
    Append32(wav, declaredDataBytes);
    wav += std::string(actualDataBytes, '\x10');
    return wav;
}

TEST_F(AudioClipTest, DecodesWavAndOggFromResources)
{
    const std::vector<float> tone = Sine(440.0f, 0.5f, 22050, 2205);
    Write("Sound/Objectives/Man_3.wav", EncodeSound(SoundFileKind::Wav16, 1, 22050, tone));
    Write("Sound/Stereo.wav", EncodeSound(SoundFileKind::WavFloat, 2, 48000, {0.25f, -0.5f, 1.0f, 0.0f}));
    Write("Sound/Theme.ogg", EncodeSound(SoundFileKind::OggVorbis, 2, 44100, Sine(440.0f, 0.5f, 44100, 44100, 2)));

    const Ptr<AudioClip> mono = Resources::Load<AudioClip>("Sound/Objectives/Man_3");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Name(), "Man_3");
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->Frequency(), 22050);
    EXPECT_EQ(mono->Frames(), 2205);
    EXPECT_FLOAT_EQ(mono->Length(), 0.1f);
    ASSERT_EQ(mono->Data().size(), tone.size());
    // The tolerance is two steps of a 16-bit sample, 2 / 32768. A stride of 101 looks at 22 of the
    // 2205 samples.
    for (size_t i = 0; i < tone.size(); i += 101)
        EXPECT_NEAR(mono->Data()[i], tone[i], 1.0f / 16384) << "16-bit samples come back within their precision";

    const Ptr<AudioClip> stereo = Resources::Load<AudioClip>("Sound/Stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_EQ(stereo->Frames(), 2);
    EXPECT_THAT(std::vector<float>(stereo->Data().begin(), stereo->Data().end()),
                testing::ElementsAre(0.25f, -0.5f, 1.0f, 0.0f))
        << "interleaved left, right";

    const Ptr<AudioClip> ogg = Resources::Load<AudioClip>("Sound/Theme");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->Name(), "Theme");
    EXPECT_EQ(ogg->Channels(), 2);
    EXPECT_EQ(ogg->Frequency(), 44100);
    EXPECT_EQ(ogg->Frames(), 44100);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.3536. Vorbis is lossy, so the level
    // is compared and not the samples.
    EXPECT_NEAR(QuorvaneTest::Rms(std::vector<float>(ogg->Data().begin(), ogg->Data().end()), 2, 1), 0.3536, 0.01);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(AudioClipTest, APathWithoutExtensionTriesWavThenOgg)
{
    Write("Sound/Both.wav", EncodeSound(SoundFileKind::Wav16, 1, 8000, std::vector<float>(80, 0.0f)));
    Write("Sound/Both.ogg", EncodeSound(SoundFileKind::OggVorbis, 1, 16000, std::vector<float>(1600, 0.0f)));
    Write("Sound/OnlyOgg.ogg", EncodeSound(SoundFileKind::OggVorbis, 1, 16000, std::vector<float>(1600, 0.0f)));
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/Both")->Frequency(), 8000);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/OnlyOgg")->Frequency(), 16000);
    EXPECT_FALSE(Resources::Load<AudioClip>("Sound/Missing"));
}

TEST_F(AudioClipTest, BadFilesGiveAnErrorNamingTheFileAndNoClip)
{
    const std::string wav = EncodeSound(SoundFileKind::Wav16, 1, 48000, Sine(440.0f, 0.5f, 48000, 4800));
    const std::string ogg = EncodeSound(SoundFileKind::OggVorbis, 1, 48000, Sine(440.0f, 0.5f, 48000, 48000));
    struct Case
    {
        const char* file;
        std::string bytes;
        // A regular expression, since it goes to ContainsRegex: parentheses are escaped, and
        // Rate0.wav accepts either of two messages.
        const char* reason;
    };
    // CutOggEnd.ogg lacks a mere 10 bytes, and Absurd.wav declares almost 2 GiB of samples but
    // holds 64 bytes; both have to be found truncated.
    const std::vector<Case> cases = {
        {"Empty.wav", "", "the file is empty"},
        {"Text.ogg", "no sound in here", "the file is not Ogg"},
        {"CutWav.wav", wav.substr(0, wav.size() - 100), "truncated"},
        {"CutOgg.ogg", ogg.substr(0, ogg.size() / 2), "truncated"},
        {"CutOggEnd.ogg", ogg.substr(0, ogg.size() - 10), "truncated"},
        {"OggInWav.wav", ogg, "holds no WAV sound \\(its content is Ogg\\)"},
        {"WavInOgg.ogg", wav, "holds no Ogg sound"},
        {"ThreeChannels.wav", EncodeSound(SoundFileKind::Wav16, 3, 48000, std::vector<float>(300, 0.0f)), "3 channels"},
        {"Rate0.wav", HandMadeWav(1, 0, 200, 200), "unreadable WAV data|a rate of 0 Hz"},
        {"Rate100.wav", HandMadeWav(1, 100, 200, 200), "a rate of 100 Hz"},
        {"Absurd.wav", HandMadeWav(2, 48000, 0x7FFFFFF0u, 64), "truncated"},
        {"NoFrames.wav", HandMadeWav(1, 48000, 0, 0), "no sample frame"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Without this the count of one error below would include earlier cases.
        m_Log.Clear();
        Write(std::string("Bad/") + c.file, c.bytes);
        // CutWav.wav is loaded as Bad/CutWav. Files of earlier cases stay in the folder, so a new
        // case needs a stem of its own, or another case's WAV could be loaded in place of its Ogg.
        const std::string path = std::string("Bad/") + std::string(c.file).substr(0, std::string(c.file).find('.'));
        EXPECT_FALSE(Resources::Load<AudioClip>(path));
        ASSERT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_THAT(m_Log.Errors()[0], HasSubstr("Resources/Bad/" + std::string(c.file)));
        EXPECT_THAT(m_Log.Errors()[0], testing::ContainsRegex(c.reason));
    }
}

TEST_F(AudioClipTest, CreateChecksItsSamples)
{
    const Ptr<AudioClip> clip = AudioClip::Create("Made", 2, 48000, {0.5f, -0.5f, 0.25f, -0.25f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2);
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 48000);

    // Refused in turn for three samples that do not fill two-channel frames, no samples, a rate of
    // 0 and six channels. One error each makes index 3 the one about Surround.
    EXPECT_FALSE(AudioClip::Create("Odd", 2, 48000, {0.5f, -0.5f, 0.25f}));
    EXPECT_FALSE(AudioClip::Create("Silent", 1, 48000, {}));
    EXPECT_FALSE(AudioClip::Create("Rate0", 1, 0, {0.5f}));
    EXPECT_FALSE(AudioClip::Create("Surround", 6, 48000, std::vector<float>(6, 0.0f)));
    EXPECT_EQ(m_Log.Errors().size(), 4u);
    EXPECT_THAT(m_Log.Errors()[3], HasSubstr("AudioClip.Create('Surround') failed - 6 channels"));
}

TEST_F(AudioClipTest, PackagesDecodeTheirClips)
{
    Engine::AssetPackageWriter writer;
    writer.AddAsset("assets/bundlesources/common/sounds/beep.wav",
                    EncodeSound(SoundFileKind::Wav16, 1, 48000, std::vector<float>(480, 0.5f)));
    std::string error;
    const auto package = Engine::AssetPackageFile::FromBytes("common", writer.ToBytes(), error);
    ASSERT_TRUE(package) << error;
    // A package finds its asset by the full path with extension, unlike Resources; the clip's name
    // is still the bare beep.
    const Ptr<AudioClip> clip =
        package->LoadAsset("assets/bundlesources/common/sounds/beep.wav", Engine::AssetType::Of<AudioClip>())
            .As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->Frames(), 480);
}

TEST_F(AudioClipTest, UnloadAssetDropsTheCacheEntryOnly)
{
    Write("Sound/Beep.wav", EncodeSound(SoundFileKind::Wav16, 1, 8000, std::vector<float>(80, 0.5f)));
    const Ptr<AudioClip> first = Resources::Load<AudioClip>("Sound/Beep");
    ASSERT_TRUE(first);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/Beep"), first) << "cached";
    EXPECT_TRUE(Resources::UnloadAsset(first));
    EXPECT_FALSE(Resources::UnloadAsset(first)) << "no longer cached";
    EXPECT_TRUE(first) << "the clip itself lives on";
    EXPECT_EQ(first->Frames(), 80);
    const Ptr<AudioClip> second = Resources::Load<AudioClip>("Sound/Beep");
    ASSERT_TRUE(second);
    // first is still held, so its memory cannot have been reused and a different pointer proves a
    // new decode.
    EXPECT_NE(second, first) << "a new clip from the file";

    Write("Objects/Box.json", R"([{ "name": "Box" }])");
    // A scene object is loaded through Resources too, but unloading one is refused with an error.
    EXPECT_FALSE(Resources::UnloadAsset(Resources::Load<Engine::SceneObject>("Objects/Box")));
    EXPECT_THAT(m_Log.Errors().back(), HasSubstr("is a scene object or component"));
}

} // namespace
