/*
 * Checks how the sound manager's volumes travel between its setters, a JSON file in the test data
 * directory, the change events and the audio listener. The file is read when the manager starts,
 * so a test that needs stored values writes them before calling Start(). After that the tests set
 * volumes through the manager and parse the file again from disk, which shows what was really
 * written rather than what the manager holds in memory.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "engine/io/FileSystem.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace SoundTests
{

using QBTools::Sound::SoundManager;

class SoundManagerVolumesTest : public SoundFixture
{
protected:
    std::string SavePath() const { return m_DataDir.File("Saves/Sound.json"); }
    // Parsing runs with exceptions off, so a missing file (read as "") or broken JSON gives a
    // discarded value whose is_object() is false, and the test fails on an assertion instead of a
    // throw.
    nlohmann::json SaveJson() const
    {
        return nlohmann::json::parse(Engine::FileSystem::ReadFile(SavePath()).value_or(""), nullptr, false);
    }
    void WriteSave(const std::string& text) const { m_DataDir.Write("Saves/Sound.json", text); }
    // A "Sound" file of file revision 0 with these entries.
    static std::string SaveText(const nlohmann::json& values)
    {
        // With {"MasterVolume", 0.25} as input the result is {"FileRevision": {"Rev": 0, "Value":
        // 0}, "MasterVolume": {"Rev": 0, "Value": 0.25}}. The nested pairs become objects because
        // nlohmann reads a list of two-element lists that start with a string as keys and values.
        nlohmann::json save = {{"FileRevision", {{"Rev", 0}, {"Value", 0}}}};
        for (const auto& [key, value] : values.items())
            save[key] = {{"Rev", 0}, {"Value", value}};
        return save.dump();
    }
};

TEST_F(SoundManagerVolumesTest, ANewSoundFileHoldsTheFiveDefaultsAsFloats)
{
    const auto& manager = Start();
    const nlohmann::json save = SaveJson();
    // Fatal, because the loop below indexes the value by key.
    ASSERT_TRUE(save.is_object()) << "written at initialisation";
    const std::vector<std::pair<std::string, double>> expected = {{"MasterVolume", 1.0},
                                                                  {"DefaultMusicVolume", 0.5},
                                                                  {"DefaultFxVolume", 0.5},
                                                                  {"FxVolume", 1.0},
                                                                  {"MusicVolume", 0.5}};
    for (const auto& [key, value] : expected)
    {
        // The key must be known to exist first: operator[] on a const json object is undefined for
        // a missing key.
        ASSERT_TRUE(save.contains(key)) << key;
        // The stored type matters as much as the number, since a value stored as a whole number is
        // read back as its default.
        EXPECT_TRUE(save[key]["Value"].is_number_float()) << key;
        EXPECT_EQ(save[key]["Value"].get<double>(), value) << key;
        EXPECT_EQ(save[key]["Rev"], 0) << key;
    }
    EXPECT_EQ(save["FileRevision"]["Value"], 0);
    EXPECT_FLOAT_EQ(manager->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager->FxVolume(), 1.0f) << "the file's default, not the constructor's 0.5";
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SoundManagerVolumesTest, MasterVolumeWritesAndRaisesOnlyOnAChangeAndSilencesEverySound)
{
    const auto& manager = Start();
    RecordLoads();
    AddClip("Sound/Tone", 4.0f);
    manager->AddClipPath("Tone", "Sound/Tone");
    std::vector<float> raised;
    manager->OnMasterVolumeChanged().Add([&](float v) { raised.push_back(v); });
    ASSERT_TRUE(manager->Play(manager->GetNewAudioElement("Tone")));
    RunFrames(8);
    // The tone must be audible first, or the silence at the end would prove nothing.
    EXPECT_GT(RecentRms(4), 0.2);

    // With the file gone, its absence after the next call shows that nothing was written. 1.0 is
    // the volume already in force from the defaults.
    Engine::FileSystem::RemoveFile(SavePath());
    manager->SetMasterVolume(1.0f);
    EXPECT_FALSE(Engine::FileSystem::Exists(SavePath())) << "the same value writes nothing";
    EXPECT_TRUE(raised.empty());

    manager->SetMasterVolume(0.0f);
    // No frame runs between the setter and these checks, so the event, the listener and the file
    // are updated within the call.
    EXPECT_THAT(raised, testing::ElementsAre(0.0f));
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.0f);
    // Copied into a value because SaveJson() returns a temporary that is gone at the end of the
    // statement.
    const nlohmann::json stored = SaveJson()["MasterVolume"]["Value"];
    EXPECT_TRUE(stored.is_number_float());
    EXPECT_EQ(stored.get<double>(), 0.0);
    EXPECT_THAT(Engine::FileSystem::ReadFile(SavePath()).value_or(""), testing::HasSubstr("0.0"));
    RunFrames(8);
    EXPECT_EQ(RecentRms(4), 0.0) << "silence at once, through the listener";
}

TEST_F(SoundManagerVolumesTest, MusicAndEffectsVolumesAndTheirMutesAreStoredTheMutesRaiseNothing)
{
    const auto& manager = Start();
    std::vector<std::string> raised;
    // Both handlers add to one list with a prefix, so the order across the two events is checked
    // too. std::to_string prints six decimals, hence "fx 0.750000".
    manager->OnFxVolumeChanged().Add([&](float v) { raised.push_back("fx " + std::to_string(v)); });
    manager->OnMusicVolumeChanged().Add([&](float v) { raised.push_back("music " + std::to_string(v)); });

    manager->MuteFX(true);
    EXPECT_EQ(SaveJson()["FxVolume"]["Value"].get<double>(), 0.0);
    manager->MuteFX(false);
    // The volume was 1.0 before the mute, so 0.5 shows that unmuting goes to DefaultFxVolume and
    // does not restore the earlier value.
    EXPECT_EQ(SaveJson()["FxVolume"]["Value"].get<double>(), 0.5) << "the default effects volume";
    manager->MuteMusic(true);
    EXPECT_EQ(SaveJson()["MusicVolume"]["Value"].get<double>(), 0.0);
    EXPECT_TRUE(raised.empty());

    manager->SetFxVolume(0.75f);
    // The repeated value must add no second "fx" entry to the list.
    manager->SetFxVolume(0.75f);
    manager->SetMusicVolume(0.25f);
    EXPECT_THAT(raised, testing::ElementsAre("fx 0.750000", "music 0.250000"));
    EXPECT_EQ(SaveJson()["FxVolume"]["Value"].get<double>(), 0.75);
    EXPECT_EQ(SaveJson()["MusicVolume"]["Value"].get<double>(), 0.25);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 1.0f) << "only the master volume reaches the listener";
}

TEST_F(SoundManagerVolumesTest, AStoredFileIsReadAndAValueOfAnotherTypeReadsAsItsDefault)
{
    // The string and the whole number are the two wrong types. Had the 1 been converted, the music
    // volume would read 1.0 instead of its default 0.5.
    WriteSave(SaveText({{"MasterVolume", 0.25},
                        {"DefaultMusicVolume", 0.5},
                        {"DefaultFxVolume", 0.5},
                        {"FxVolume", "loud"},
                        {"MusicVolume", 1}}));
    const auto& manager = Start();
    EXPECT_FLOAT_EQ(manager->MasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->FxVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.5f) << "a whole number is no float";
}

TEST_F(SoundManagerVolumesTest, ASoundFileThatDoesNotLoadIsKeptAsideAndRebuilt)
{
    // JSON cut off after the key, so parsing fails.
    WriteSave("{\"MasterVolume\": ");
    const auto& manager = Start();
    EXPECT_FLOAT_EQ(manager->MasterVolume(), 1.0f);
    EXPECT_TRUE(Engine::FileSystem::Exists(SavePath() + ".corrupt"));
    // Both files exist now: the set-aside one and a fresh one that holds the defaults.
    EXPECT_EQ(SaveJson()["MasterVolume"]["Value"].get<double>(), 1.0);
    EXPECT_TRUE(m_Log.Contains("SaveFile.LoadSave() failed - Recreating deprecated save file"));
}

} // namespace SoundTests
