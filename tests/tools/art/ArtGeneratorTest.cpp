// The committed demo art and placeholder sounds are exactly what tools/quorvane-art makes: a whole regeneration into
// a temporary folder gives the same files, byte for byte. The clips are the ones the sound catalogue asks for, in
// the formats the engine reads, and the pictures have the sizes and transparency their users expect.

#include "tools/quorvane-art/Generator.h"

#include "engine/resources/AudioClip.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Root of the committed files. Paths from FilesBelow are relative, so the same string names a made
// file under the temporary folder and its committed twin here.
const std::string c_Resources = std::string(QUORVANE_CONTENT_DIR) + "/Resources";

// Binary mode keeps the bytes untouched. A file that cannot be opened gives an empty string, not
// an exception, so callers notice it by size or content.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below root's generated folders, as relative paths.
std::set<std::string> FilesBelow(const std::string& root)
{
    std::set<std::string> files;
    for (const std::string& folder : QuorvaneArt::GeneratedFolders())
    {
        const fs::path dir = fs::path(root) / folder;
        // Iterating a folder that is not there would throw; skipping it lets a partial generation
        // be listed too.
        if (!fs::is_directory(dir)) continue;
        // generic_string writes forward slashes on each platform, which the prefix tests and the
        // path literals in this file rely on.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), root).generic_string());
    }
    return files;
}

// Lists the committed files whose relative path starts with folder and whose extension, dot
// included, is the given one. The order is sorted, as it comes from a set.
std::vector<std::string> Committed(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> out;
    // rfind with position 0 can match at the very start alone, which makes it a prefix test.
    for (const std::string& f : FilesBelow(c_Resources))
        if (f.rfind(folder, 0) == 0 && fs::path(f).extension() == extension) out.push_back(f);
    return out;
}

// The test framework builds a new fixture object for each test, so the shared regeneration lives
// in static pointers, made before the suite's first test and deleted after its last.
class ArtGeneratorTest : public ::testing::Test
{
protected:
    // One whole regeneration serves the suite: it is the costly step.
    static void SetUpTestSuite()
    {
        s_Dir = new QuorvaneTest::TempDir();
        // hardware_concurrency may return 0 when the count is unknown. The clamp turns 0 or 1 into
        // 2, keeps 4, and turns 16 into 6, so this run has more than one job.
        const int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 6u));
        s_Result = new QuorvaneArt::GenerateResult(QuorvaneArt::Generate(s_Dir->Path(), jobs));
    }
    static void TearDownTestSuite()
    {
        delete s_Result;
        delete s_Dir;
    }

    static QuorvaneTest::TempDir* s_Dir;
    static QuorvaneArt::GenerateResult* s_Result;
};

QuorvaneTest::TempDir* ArtGeneratorTest::s_Dir = nullptr;
QuorvaneArt::GenerateResult* ArtGeneratorTest::s_Result = nullptr;

TEST_F(ArtGeneratorTest, RegenerationMatchesTheCommittedFilesByteForByte)
{
    // The errors are reported before the assertion below ends the test, so the log tells why the
    // generation failed.
    for (const std::string& e : s_Result->errors)
        ADD_FAILURE() << e;
    ASSERT_TRUE(s_Result->ok);

    const std::set<std::string> made = FilesBelow(s_Dir->Path());
    const std::set<std::string> committed = FilesBelow(c_Resources);
    // Two empty sets would match each other without a single file being compared.
    ASSERT_FALSE(made.empty());
    // The two loops report the difference in both directions by name; the third compares the
    // contents of files found on both sides.
    for (const std::string& f : made)
        if (!committed.count(f)) ADD_FAILURE() << "made but not committed (run quorvane-art): " << f;
    for (const std::string& f : committed)
        if (!made.count(f)) ADD_FAILURE() << "committed but no longer made (run quorvane-art --prune): " << f;
    for (const std::string& f : made)
    {
        if (!committed.count(f)) continue;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing two whole
        // binary files.
        EXPECT_TRUE(ReadFile(fs::path(s_Dir->Path()) / f) == ReadFile(fs::path(c_Resources) / f))
            << "differs from the committed file: " << f;
    }
    // Ties the count the generator reports to what is really on disk, so a file reported but not
    // written, or the reverse, fails here.
    EXPECT_EQ(made.size(), s_Result->files);
    EXPECT_LT(s_Result->bytes, 20u * 1024 * 1024) << "the set must stay under 20 MiB";
}

// Makes part of the set with one job and compares it with the committed files. The suite's
// regeneration is held to the same bytes with 2 to 6 jobs, so together the two tests show that the
// job count does not matter.
TEST(ArtGeneratorBytes, DoNotDependOnTheNumberOfThreads)
{
    QuorvaneTest::TempDir dir;
    // Each entry stands for a group of outputs whose paths begin with it, not for one file: these
    // three must give more than 30.
    const std::vector<std::string> some = {"Art/Characters/Woman_0", "Art/UI/Buttons/", "Sound/Objectives/Man_1"};
    const QuorvaneArt::GenerateResult one = QuorvaneArt::Generate(dir.Path(), 1, some);
    ASSERT_TRUE(one.ok);
    // Guards the loop below, which would pass without checking anything if nothing had been made.
    EXPECT_GT(one.files, 30u);
    for (const std::string& f : FilesBelow(dir.Path()))
        EXPECT_TRUE(ReadFile(fs::path(dir.Path()) / f) == ReadFile(fs::path(c_Resources) / f)) << f;
}

TEST(ArtGeneratorBytes, AnUnwritableFolderIsReportedPerFile)
{
    QuorvaneTest::TempDir dir;
    // The output root is an ordinary file, so no folder can be created below it and each write has
    // to fail, whatever rights the user has.
    const std::string blocked = dir.Write("blocked", "a file where a folder should be");
    const QuorvaneArt::GenerateResult r = QuorvaneArt::Generate(blocked, 2, {"Sound/Menu/"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.files, 0u);
    // Two errors, one for each clip under Sound/Menu/ (Clic and Count). This has to be an
    // assertion, because the next line reads errors[0].
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("Sound/Menu/Clic.wav"), std::string::npos) << r.errors[0];
}

// ---- sounds ----

// The clip paths of the game's sound catalogue, as its registration builds them: enumeration members in
// declaration order under their base path, Count members included, random sets as key + "_" + index.
std::set<std::string> CatalogueClipPaths()
{
    std::set<std::string> paths;
    const std::string o = "Sound/Objectives/", f = "Sound/Feedbacks/", g = "Sound/EcoCitizenGestures/";
    for (const char* m : {"Other", "GabianMan", "BirdMan", "Dolphin", "Group"})
        paths.insert(o + m);
    // The index runs from 0 without padding: Man_0 to Man_13, and Woman_0 to Woman_12 below.
    for (int i = 0; i < 14; ++i)
        paths.insert(o + "Man_" + std::to_string(i));
    for (int i = 0; i < 13; ++i)
        paths.insert(o + "Woman_" + std::to_string(i));
    paths.insert(o + "Count");
    for (const char* m : {"ActionInProgress", "EcoCitizenComplete", "ClueRequest", "ClueGranted", "ClueFailed",
                          "LockedMap", "MapSelected"})
        paths.insert(f + m);
    for (int i = 0; i < 5; ++i)
        paths.insert(f + "MapMoveTo_" + std::to_string(i));
    for (const char* m :
         {"Bike", "Car", "Bus", "Subway", "ElectricCar", "Water", "Solar", "Bulb", "Flower", "Harvest", "Bin",
          "Recycling", "Poo", "Citizenship", "Fire", "GreenBin", "YellowBin", "GrayBin", "Count"})
        paths.insert(g + m);
    // Bin_0 to Bin_4 stand beside the plain Bin inserted above; they are separate paths.
    for (int i = 0; i < 5; ++i)
        paths.insert(g + "Bin_" + std::to_string(i));
    for (const char* m : {"Sound/Menu/Clic", "Sound/Menu/Count", "Sound/Music/Automation", "Sound/Music/Count"})
        paths.insert(m);
    return paths;
}

TEST(ArtGeneratorSounds, EveryCatalogueClipPathHasExactlyOneClip)
{
    std::map<std::string, std::vector<std::string>> clips; // path without extension -> extensions found
    for (const std::string& f : FilesBelow(c_Resources))
    {
        const fs::path p(f);
        // Notes in Markdown may lie among the sounds and are not clips.
        if (f.rfind("Sound/", 0) != 0 || p.extension() == ".md") continue;
        // "Sound/Menu/Clic.wav" is filed under "Sound/Menu/Clic" with ".wav", so two formats of
        // one clip meet in the same entry.
        clips[(p.parent_path() / p.stem()).generic_string()].push_back(p.extension().string());
    }
    const std::set<std::string> expected = CatalogueClipPaths();
    // 33 objectives (5 + 14 + 13 + 1), 12 feedbacks (7 + 5), 24 gestures (19 + 5) and 4 for menu
    // and music. A path listed twice would lower the total, as the set keeps one.
    EXPECT_EQ(expected.size(), 73u);
    for (const std::string& path : expected)
    {
        const auto it = clips.find(path);
        if (it == clips.end())
            ADD_FAILURE() << "no clip at " << path;
        else
            EXPECT_EQ(it->second.size(), 1u) << "a .wav and an .ogg at " << path << ": the .wav would hide the .ogg";
    }
    // The other direction: a clip that no catalogue path asks for. ext.front() is valid because an
    // entry is created together with its first extension.
    for (const auto& [path, ext] : clips)
        if (!expected.count(path)) ADD_FAILURE() << "a clip at no catalogue path: " << path << ext.front();
    EXPECT_FALSE(Committed("Sound/", ".ogg").empty()) << "at least one clip is Ogg Vorbis";
}

// Reads a little-endian number of up to 4 bytes, starting from the highest byte. The bytes 44 AC
// (hex) give AC, then AC44, which is 44100. The caller must make sure that at + bytes lies within
// the string.
uint32_t Le(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Reads the header at fixed offsets, so it accepts just the plain 44-byte layout: a 16-byte format
// block, then the data block at byte 36, with nothing after the samples.
TEST(ArtGeneratorSounds, WavClipsAreShort16BitPcmFadedInAndOut)
{
    const std::vector<std::string> wavs = Committed("Sound/", ".wav");
    ASSERT_GT(wavs.size(), 60u);
    std::set<std::string> fingerprints;
    for (const std::string& f : wavs)
    {
        SCOPED_TRACE(f);
        const std::string b = ReadFile(fs::path(c_Resources) / f);
        // The reads below are not bounds-checked; this makes sure the whole header is there.
        ASSERT_GE(b.size(), 44u);
        ASSERT_EQ(b.substr(0, 4), "RIFF");
        ASSERT_EQ(b.substr(8, 8), "WAVEfmt ");
        // The RIFF size field leaves out the first 8 bytes, which are the tag and the field
        // itself.
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
        const uint32_t channels = Le(b, 22, 2), rate = Le(b, 24, 4);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_TRUE(rate == 44100 || rate == 48000);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        ASSERT_EQ(b.substr(36, 4), "data");
        const uint32_t bytes = Le(b, 40, 4);
        ASSERT_EQ(bytes, b.size() - 44);
        // n counts the samples of all channels together, hence the division by channels as well as
        // by rate. A mono clip at 44100 Hz with 44100 bytes of data has 22050 samples and lasts
        // 0.5 s.
        const size_t n = bytes / 2;
        const double seconds = static_cast<double>(n) / channels / rate;
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 1.5);
        int peak = 0;
        // The cast to int16_t brings the sign back: 65535 becomes -1. abs works on int, so -32768
        // gives 32768 without overflow.
        for (size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(static_cast<int16_t>(Le(b, 44 + 2 * i, 2))));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(std::abs(static_cast<int16_t>(Le(b, 44, 2))), 200) << "faded in";
        // The last two bytes are the last sample, which for a stereo clip belongs to the second
        // channel.
        EXPECT_LT(std::abs(static_cast<int16_t>(Le(b, b.size() - 2, 2))), 200) << "faded out";
        // The samples go in without the header. Identical clips fall together in the set, so its
        // size equals the number of files just when they all differ.
        fingerprints.insert(b.substr(44));
    }
    EXPECT_EQ(fingerprints.size(), wavs.size()) << "every clip sounds different";
}

TEST(ArtGeneratorSounds, TheMusicLoopDecodesAndItsEndJoinsItsStart)
{
    const std::string b = ReadFile(fs::path(c_Resources) / "Sound/Music/Automation.ogg");
    ASSERT_EQ(b.substr(0, 4), "OggS");
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    // The decoder returns a negative number on failure. On success it allocates pcm, which the
    // caller must release with free.
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                                static_cast<int>(b.size()), &channels, &rate, &pcm);
    ASSERT_GT(frames, 0);
    std::vector<double> x(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        x[static_cast<size_t>(i)] = pcm[static_cast<size_t>(i) * channels] / 32768.0;
    std::free(pcm);
    const double seconds = static_cast<double>(frames) / rate;
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 20.0);
    // Root mean square, the loudness of count samples beginning at from. The range must be
    // non-empty and inside x.
    const auto rms = [&x](size_t from, size_t count)
    {
        double s = 0;
        for (size_t i = from; i < from + count; ++i)
            s += x[i] * x[i];
        return std::sqrt(s / count);
    };
    // A twentieth of a second: 2205 samples at 44100 Hz.
    const size_t edge = static_cast<size_t>(rate / 20);
    const double whole = rms(0, x.size());
    // A loop neither fades in nor out, and the last sample leads to the first as any sample leads to the next.
    EXPECT_GT(rms(0, edge), whole * 0.3);
    EXPECT_GT(rms(x.size() - edge, edge), whole * 0.3);
    // The average jump between neighbouring samples sets the scale for the jump at the join. With
    // an average of 0.01 the join may differ by 0.07; the fixed 0.01 leaves some room when the
    // loop is very quiet.
    double meanStep = 0;
    for (size_t i = 1; i < x.size(); ++i)
        meanStep += std::fabs(x[i] - x[i - 1]);
    meanStep /= static_cast<double>(x.size() - 1);
    EXPECT_LT(std::fabs(x.front() - x.back()), meanStep * 6 + 0.01);
}

TEST(ArtGeneratorSounds, TheEngineDecodesEveryClip)
{
    size_t clips = 0;
    for (const std::string& f : FilesBelow(c_Resources))
    {
        const fs::path p(f);
        if (f.rfind("Sound/", 0) != 0 || p.extension() == ".md") continue;
        SCOPED_TRACE(f);
        std::string error;
        // Anything that is not .ogg is decoded as a WAV, so a sound file of another kind fails at
        // the assertion below.
        const auto format =
            p.extension() == ".ogg" ? Engine::AudioClip::FileFormat::Ogg : Engine::AudioClip::FileFormat::Wav;
        const Engine::Ptr<Engine::AudioClip> clip =
            Engine::AudioClip::Decode(p.stem().string(), ReadFile(fs::path(c_Resources) / f), format, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->Frames(), 0);
        // Stricter than the header test, which also lets 48000 through.
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_GE(clip->Length(), 0.2f);
        ++clips;
    }
    // Shows that the loop reached the full catalogue; with the folder empty, the checks above
    // would never run.
    EXPECT_EQ(clips, 73u);
}

// ---- pictures ----

struct Picture
{
    // channels is the count stored in the file, while rgba holds four bytes per pixel whatever
    // that count is.
    int w = 0, h = 0, channels = 0;
    std::vector<unsigned char> rgba;
    // Rows run from the top, four bytes per pixel with alpha last. In a picture 192 wide, the
    // pixel (96, 120) has its alpha at (120 * 192 + 96) * 4 + 3 = 92547. Neither coordinate is
    // checked.
    unsigned char Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

// Asks the decoder for four channels, which fills alpha with 255 where the file has none. A
// missing or undecodable file gives a Picture with empty rgba.
Picture Load(const std::string& relative)
{
    Picture p;
    const std::string b = ReadFile(fs::path(c_Resources) / relative);
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(b.data()),
                                                static_cast<int>(b.size()), &p.w, &p.h, &p.channels, 4);
    if (!data) return p;
    // The pixels are copied into the vector so that the decoder's own buffer can be released at
    // once.
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

TEST(ArtGeneratorPictures, MapsAreOpaqueLandscapesOnePerMap)
{
    for (const char* map : {"MapMenu", "Basilique", "Calanques", "BrellacStreet", "PanierStreet", "VieuxPort",
                            "Airport", "IfCastle", "Studio", "Mucem", "Submarine", "VallonDesAuffes"})
    {
        SCOPED_TRACE(map);
        const Picture p = Load(std::string("Art/Maps/") + map + ".png");
        EXPECT_EQ(p.w, 2400);
        EXPECT_EQ(p.h, 1600);
        // Three channels mean the file has no alpha at all, so opacity is settled without looking
        // at the pixels.
        EXPECT_EQ(p.channels, 3) << "opaque";
        EXPECT_FALSE(Load(std::string("Art/MapIcons/") + map + ".png").rgba.empty()) << "its icon";
    }
}

// A 12 x 12 colour summary of a sprite over white, to tell sprites apart.
std::vector<double> Thumbnail(const Picture& p)
{
    std::vector<double> t(12 * 12 * 3, 0.0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
        {
            const unsigned char* q = &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4];
            const double a = q[3] / 255.0;
            // Integer division maps a pixel to one of 12 columns and 12 rows. At 192 x 192 each
            // cell is 16 pixels wide: x = 100 falls in column 6, y = 120 in row 7, so the cell
            // starts at (7 * 12 + 6) * 3 = 270.
            const size_t cell = (static_cast<size_t>(y * 12 / p.h) * 12 + x * 12 / p.w) * 3;
            for (int k = 0; k < 3; ++k)
                t[cell + k] += q[k] * a + 255 * (1 - a);
        }
    // The pixels per cell, 256 for a 192 x 192 sprite, so the sums become averages from 0 to 255.
    // It is exact when both sides are multiples of 12.
    const double n = static_cast<double>(p.w) * p.h / 144.0;
    for (double& v : t)
        v /= n;
    return t;
}

TEST(ArtGeneratorPictures, CharactersAreManyTransparentSpritesToldApart)
{
    const std::vector<std::string> files = Committed("Art/Characters/", ".png");
    EXPECT_GE(files.size(), 40u);
    std::vector<std::vector<double>> thumbs;
    for (const std::string& f : files)
    {
        SCOPED_TRACE(f);
        const Picture p = Load(f);
        // Assertions, because the pixel reads below need this size, and because leaving the test
        // here keeps thumbs and files in step for the index-based messages.
        ASSERT_EQ(p.w, 192);
        ASSERT_EQ(p.h, 192);
        EXPECT_EQ(p.Alpha(0, 0), 0);
        EXPECT_EQ(p.Alpha(191, 0), 0);
        EXPECT_EQ(p.Alpha(96, 120), 255) << "the body is solid";
        thumbs.push_back(Thumbnail(p));
    }
    // Compares each pair once; 40 sprites give 780 pairs.
    for (size_t i = 0; i < thumbs.size(); ++i)
        for (size_t j = i + 1; j < thumbs.size(); ++j)
        {
            double d = 0;
            for (size_t k = 0; k < thumbs[i].size(); ++k)
                d += std::fabs(thumbs[i][k] - thumbs[j][k]);
            // The mean difference over the 432 values must be above 4 levels out of 255, so a few
            // changed pixels do not make two sprites distinct.
            EXPECT_GT(d / thumbs[i].size(), 4.0) << files[i] << " and " << files[j] << " look alike";
        }
}

TEST(ArtGeneratorPictures, EveryGestureKindHasAMapSpriteAndABarIcon)
{
    // The gesture names of the sound catalogue without Count, which has a clip but needs no
    // picture here.
    for (const char* kind :
         {"Bike", "Car", "Bus", "Subway", "ElectricCar", "Water", "Solar", "Bulb", "Flower", "Harvest", "Bin",
          "Recycling", "Poo", "Citizenship", "Fire", "GreenBin", "YellowBin", "GrayBin"})
    {
        SCOPED_TRACE(kind);
        const Picture sprite = Load(std::string("Art/Gestures/") + kind + ".png");
        const Picture icon = Load(std::string("Art/GestureIcons/") + kind + ".png");
        // Alpha indexes the pixels directly, so an empty picture has to end the test before that.
        ASSERT_FALSE(sprite.rgba.empty());
        ASSERT_FALSE(icon.rgba.empty());
        EXPECT_EQ(sprite.Alpha(0, 0), 0);
        EXPECT_EQ(icon.Alpha(0, 0), 0);
        EXPECT_LT(icon.w, sprite.w);
    }
}

TEST(ArtGeneratorPictures, StripPagesAreConsecutiveFromZero)
{
    // The fewest pages each strip may have; more are accepted.
    const std::map<std::string, int> least = {{"Tutorial", 5}, {"GreenBin", 4}, {"YellowBin", 4}, {"GrayBin", 4}};
    for (const auto& [strip, count] : least)
    {
        int pages = 0;
        // Counts up from Tutorial_00.png and stops at the first number with no file, so pages
        // behind a gap do not count towards the minimum.
        while (true)
        {
            char name[64];
            std::snprintf(name, sizeof name, "Art/Strips/%s_%02d.png", strip.c_str(), pages);
            if (!fs::exists(fs::path(c_Resources) / name)) break;
            EXPECT_EQ(Load(name).channels, 3) << name;
            ++pages;
        }
        EXPECT_GE(pages, count) << strip;
    }
}

TEST(ArtGeneratorPictures, TheFaderIsPlainOpaqueBlack)
{
    const Picture p = Load("Art/UI/Fader.png");
    ASSERT_FALSE(p.rgba.empty());
    for (size_t i = 0; i < p.rgba.size(); i += 4)
    {
        // The components are unsigned and added as int, so the sum is 0 just when all three are 0.
        ASSERT_EQ(p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2], 0);
        ASSERT_EQ(p.rgba[i + 3], 255);
    }
}

} // namespace
