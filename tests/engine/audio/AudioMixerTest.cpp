/*
 * Checks the mixer description: a JSON tree of groups, with parameters that name a group and one
 * of its properties. Parse turns the text into a mixer, or gives null and a reason, and loading
 * from Resources and from a package is tested with the same text. One description is shared by the
 * first three tests and fixes their expected groups, order and starting values, so a change to it
 * touches all of them.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::AudioMixer;
using Engine::AudioMixerGroup;
using Engine::Ptr;
using testing::ElementsAre;
using testing::HasSubstr;

// The music mixer of the second audio engine, as content would describe it.
constexpr const char* c_MusicMixer = R"({
  "version": 1,
  "master": { "name": "Master", "lowpass": 22000, "children": [
    { "name": "Music", "children": [ { "name": "Music1" }, { "name": "Music2", "volume": -80 } ] },
    { "name": "Sfx", "volume": -3.5 } ] },
  "parameters": [
    { "name": "Lowpass", "group": "Master", "property": "lowpass" },
    { "name": "MusicVolume", "group": "Music", "property": "volume" },
    { "name": "Music1Volume", "group": "Master/Music/Music1", "property": "volume" },
    { "name": "Music2Volume", "group": "Music2", "property": "volume" } ] })";

// Full paths in the order given, so a mismatch shows which group is missing or misplaced.
std::vector<std::string> Paths(const std::vector<Ptr<AudioMixerGroup>>& groups)
{
    std::vector<std::string> paths;
    for (const auto& group : groups)
        paths.push_back(group->Path());
    return paths;
}

// Empty, to give the tests a suite of their own on top of TestEnvironment and its log.
class AudioMixerTest : public QuorvaneTest::TestEnvironment
{
};

TEST_F(AudioMixerTest, GroupsAreFoundByNameOrPath)
{
    std::string error;
    const Ptr<AudioMixer> mixer = AudioMixer::Parse("MusicMixer", c_MusicMixer, error);
    ASSERT_TRUE(mixer) << error;
    // Depth first: a parent comes before its children, and siblings keep the order of the
    // description.
    EXPECT_THAT(Paths(mixer->Groups()),
                ElementsAre("Master", "Master/Music", "Master/Music/Music1", "Master/Music/Music2", "Master/Sfx"));
    EXPECT_THAT(Paths(mixer->FindGroups("Master")), ElementsAre("Master"));
    EXPECT_THAT(Paths(mixer->FindGroups("Music1")), ElementsAre("Master/Music/Music1"));
    // A path may leave out its leading groups, but has to start at a whole name: Music/Music2 ends
    // Master/Music/Music2, while usic1 starts inside a name and matches nothing.
    EXPECT_THAT(Paths(mixer->FindGroups("Music/Music2")), ElementsAre("Master/Music/Music2"));
    EXPECT_THAT(Paths(mixer->FindGroups("usic1")), ElementsAre()) << "whole names only";
    EXPECT_EQ(mixer->FindGroups("").size(), 5u);
    const Ptr<AudioMixerGroup> music2 = mixer->FindGroups("Music2").front();
    EXPECT_EQ(music2->Name(), "Music2");
    // Compared by address: a group points back to this very mixer and to its parent.
    EXPECT_EQ(music2->Mixer(), mixer.Get());
    EXPECT_EQ(music2->Parent(), mixer->FindGroups("Music").front().Get());
    EXPECT_EQ(music2->Volume(), -80.0f);
    EXPECT_EQ(mixer->FindGroups("Sfx").front()->Volume(), -3.5f);
}

TEST_F(AudioMixerTest, ExposedParametersSetTheirGroups)
{
    std::string error;
    const Ptr<AudioMixer> mixer = AudioMixer::Parse("MusicMixer", c_MusicMixer, error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_THAT(mixer->ParameterNames(), ElementsAre("Lowpass", "MusicVolume", "Music1Volume", "Music2Volume"));

    float value = 1.0f;
    EXPECT_TRUE(mixer->GetParameter("Music2Volume", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_TRUE(mixer->SetParameter("Music2Volume", -6.0f));
    EXPECT_EQ(mixer->FindGroups("Music2").front()->Volume(), -6.0f);
    // Out-of-range values are accepted and clamped: -200 dB returns true and is stored as -80, the
    // floor of the volume.
    EXPECT_TRUE(mixer->SetParameter("MusicVolume", -200.0f));
    EXPECT_TRUE(mixer->GetParameter("MusicVolume", value));
    EXPECT_EQ(value, -80.0f) << "clamped to silence";
    EXPECT_TRUE(mixer->SetParameter("Lowpass", 800.0f));
    EXPECT_EQ(mixer->Master()->LowpassCutoff(), 800.0f);
    // NaN has no nearest value to clamp to, so it is refused and the 800 set before stays.
    EXPECT_FALSE(mixer->SetParameter("Lowpass", std::nanf("")));
    EXPECT_EQ(mixer->Master()->LowpassCutoff(), 800.0f);
    EXPECT_TRUE(mixer->ClearParameter("Lowpass"));
    EXPECT_EQ(mixer->Master()->LowpassCutoff(), 22000.0f) << "back to the description";

    // An arbitrary value, so that a failed GetParameter writing to its output would show.
    value = 7.0f;
    EXPECT_FALSE(mixer->SetParameter("Pitch", 1.0f));
    EXPECT_FALSE(mixer->GetParameter("Pitch", value));
    EXPECT_EQ(value, 7.0f);

    // The gain is 10^(dB / 20), except that -80 dB is taken as exact silence where the formula
    // would give 0.0001.
    EXPECT_EQ(AudioMixerGroup::DecibelsToGain(0.0f), 1.0f);
    EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(-6.0f), 0.501187f, 1e-6f);
    EXPECT_EQ(AudioMixerGroup::DecibelsToGain(-80.0f), 0.0f);
}

TEST_F(AudioMixerTest, LoadsFromResourcesAndPackages)
{
    QuorvaneTest::TempDir content;
    Engine::Application::SetContentPath(content.Path());
    Engine::Resources::ResetForTests();
    content.Write("Resources/Sounds/MusicMixer.json", c_MusicMixer);
    const Ptr<AudioMixer> fromResources = Engine::Resources::Load<AudioMixer>("Sounds/MusicMixer");
    ASSERT_TRUE(fromResources);
    EXPECT_EQ(fromResources->Name(), "MusicMixer");
    EXPECT_EQ(fromResources->Groups().size(), 5u);

    Engine::AssetPackageWriter writer;
    // The same text goes under a .mixer extension here, while the file under Resources is a .json.
    writer.AddAsset("assets/bundlesources/common/sounds/musicmixer.mixer", c_MusicMixer);
    std::string error;
    const auto package = Engine::AssetPackageFile::FromBytes("common", writer.ToBytes(), error);
    ASSERT_TRUE(package) << error;
    const Ptr<AudioMixer> fromPackage =
        package->LoadAsset("assets/bundlesources/common/sounds/musicmixer.mixer", Engine::AssetType::Of<AudioMixer>())
            .As<AudioMixer>();
    ASSERT_TRUE(fromPackage);
    EXPECT_THAT(fromPackage->ParameterNames(), testing::SizeIs(4));

    content.Write("Resources/Sounds/Broken.json", R"({ "master": { "name": "Master" }, "extra": 1 })");
    EXPECT_FALSE(Engine::Resources::Load<AudioMixer>("Sounds/Broken"));
    // One error in all also shows that both loads above logged none.
    ASSERT_EQ(m_Log.Errors().size(), 1u);
    EXPECT_THAT(m_Log.Errors()[0], HasSubstr("Sounds/Broken.json': not a mixer: the description has an unknown key"));
}

TEST_F(AudioMixerTest, BadDescriptionsAreRefusedWithTheirReason)
{
    // One group wrapped 16 times makes 17 levels, one more than the limit.
    std::string deep = R"({ "name": "G" })";
    for (int i = 0; i < 16; ++i)
        deep = R"({ "name": "G", "children": [ )" + deep + " ] }";
    // Siblings of one name clash by their full path, M/A twice. Groups of one name under different
    // parents have different paths, M/A/X and M/B/X, so there it is the parameter's bare X that
    // cannot be resolved to one group.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({ "version": 2, "master": { "name": "Master" } })", "version 2 is not 1"},
        {R"({ "parameters": [] })", "no \"master\" group"},
        {R"({ "master": { "volume": 0 } })", "a group has no name"},
        {R"({ "master": { "name": "A/B" } })", "holds a '/'"},
        {R"({ "master": { "name": "M", "volume": "loud" } })", "group \"M\": \"volume\" is not a number"},
        {R"({ "master": { "name": "M", "children": [ { "name": "A" }, { "name": "A" } ] } })",
         "two groups are named \"M/A\""},
        {R"({ "master": { "name": "M", "colour": 1 } })", "group \"M\" has an unknown key \"colour\""},
        {R"({ "master": )" + deep + " }", "groups nest deeper than 16"},
        {R"({ "master": { "name": "M" }, "parameters": [ { "name": "P", "group": "N", "property": "volume" } ] })",
         "parameter \"P\": no group \"N\""},
        {R"({ "master": { "name": "M", "children": [ { "name": "A", "children": [ { "name": "X" } ] },
             { "name": "B", "children": [ { "name": "X" } ] } ] },
             "parameters": [ { "name": "P", "group": "X", "property": "volume" } ] })",
         "several groups are named \"X\""},
        {R"({ "master": { "name": "M" }, "parameters": [ { "name": "P", "group": "M", "property": "pitch" } ] })",
         "\"property\" is not \"volume\" or \"lowpass\""},
        {R"({ "master": { "name": "M" }, "parameters": [ { "name": "P", "group": "M", "property": "volume" },
             { "name": "P", "group": "M", "property": "lowpass" } ] })",
         "two parameters are named \"P\""},
    };
    for (const auto& [json, reason] : cases)
    {
        SCOPED_TRACE(json);
        // Declared per case, so a reason left by an earlier one cannot satisfy the match.
        std::string error;
        EXPECT_FALSE(AudioMixer::Parse("Bad", json, error));
        EXPECT_THAT(error, HasSubstr(reason));
    }
}

} // namespace
