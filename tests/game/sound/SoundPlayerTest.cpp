/*
 * Compares the registered sound catalogue with a hand-written table, then follows single plays
 * from key to clip, group, volume and element. The fixture makes a short clip for each path in
 * that table, so a path the table lacks would not load. InitSoundManager has to come before any
 * play that should be heard, since it registers the keys, hands over the manager and installs the
 * click hooks.
 */
#include "tests/game/sound/SoundPlayerFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace SoundTests
{

using Engine::Value;
using QBTools::Sound::Const::EAudioGroup;
using VUDaza::SoundPlayer;
using namespace VUDaza::Const;

// The catalogue as the game ships it: a key, its clip paths and its group.
struct CatalogueRow
{
    // Holds the enumeration value together with its type, so that equal numbers from two
    // enumerations remain separate keys.
    Value key;
    // More than one path makes the key a set, from which each play draws one clip.
    std::vector<std::string> paths;
    EAudioGroup group;
};

// Counts from zero: a base of "Man_" and a count of 3 give Man_0, Man_1 and Man_2.
std::vector<std::string> Numbered(const std::string& base, int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(base + std::to_string(i));
    return paths;
}

class SoundPlayerTest : public SoundPlayerFixture
{
protected:
    SoundPlayerTest()
    {
        // Switched on in the constructor, so that m_Requested holds the loads of the whole test.
        RecordLoads();
        for (const CatalogueRow& row : Rows())
            for (const std::string& path : row.paths)
                AddClip(path, 0.5f);
    }

    // Nineteen rows are written out and the rest come from three enumerations, where the name of a
    // value is also its file name. A value added to one of those enumerations therefore adds a row
    // here, and the fixed count of 72 has to be raised with it.
    static std::vector<CatalogueRow> Rows()
    {
        const EAudioGroup sfx = EAudioGroup::SFX;
        std::vector<CatalogueRow> rows = {
            {EObjectiveSound::Other, {"Sound/Objectives/Other"}, sfx},
            {EObjectiveSound::Man, Numbered("Sound/Objectives/Man_", 14), sfx},
            {EObjectiveSound::Woman, Numbered("Sound/Objectives/Woman_", 13), sfx},
            {EObjectiveSound::GabianMan, {"Sound/Objectives/GabianMan"}, sfx},
            {EObjectiveSound::BirdMan, {"Sound/Objectives/BirdMan"}, sfx},
            {EObjectiveSound::Dolphin, {"Sound/Objectives/Dolphin"}, sfx},
            {EObjectiveSound::Group, {"Sound/Objectives/Group"}, sfx},
            {EFeedbackSound::ActionInProgress, {"Sound/Feedbacks/ActionInProgress"}, sfx},
            {EFeedbackSound::EcoCitizenComplete, {"Sound/Feedbacks/EcoCitizenComplete"}, sfx},
            {EFeedbackSound::ClueRequest, {"Sound/Feedbacks/ClueRequest"}, sfx},
            {EFeedbackSound::ClueGranted, {"Sound/Feedbacks/ClueGranted"}, sfx},
            {EFeedbackSound::ClueFailed, {"Sound/Feedbacks/ClueFailed"}, sfx},
            {EFeedbackSound::MapMoveTo, Numbered("Sound/Feedbacks/MapMoveTo_", 5), sfx},
            {EFeedbackSound::LockedMap, {"Sound/Feedbacks/LockedMap"}, sfx},
            {EFeedbackSound::MapSelected, {"Sound/Feedbacks/MapSelected"}, sfx},
            {EMenuSound::Clic, {"Sound/Menu/Clic"}, EAudioGroup::MenuFX},
            {EMenuSound::Count, {"Sound/Menu/Count"}, EAudioGroup::MenuFX},
            {EMusic::Automation, {"Sound/Music/Automation"}, EAudioGroup::Music},
            {EMusic::Count, {"Sound/Music/Count"}, EAudioGroup::Music},
        };
        for (const EEcoCitizenGesture gesture : Engine::EnumValues<EEcoCitizenGesture>())
            rows.push_back({gesture, {"Sound/EcoCitizenGestures/" + Engine::EnumName(gesture)}, sfx});
        for (const EBinSound bin : Engine::EnumValues<EBinSound>())
            rows.push_back({bin, {"Sound/EcoCitizenGestures/" + Engine::EnumName(bin)}, sfx});
        // The voices lie in the same folder as the Man and Woman sets and share clips with them,
        // so there are fewer different paths than paths listed.
        for (const ECharacterSound voice : Engine::EnumValues<ECharacterSound>())
            rows.push_back({voice, {"Sound/Objectives/" + Engine::EnumName(voice)}, sfx});
        return rows;
    }
};

TEST_F(SoundPlayerTest, EveryKeyIsRegisteredWithItsPathsAndGroupAndLoadsThroughTheLoader)
{
    SoundPlayer::InitSoundManager(m_Manager);
    const std::vector<CatalogueRow> rows = Rows();
    // Checked in addition to the rows below, because a key registered beyond the table would not
    // show up in a loop over the table.
    EXPECT_EQ(SoundPlayer::s_AudioGroups().Count(), static_cast<int>(rows.size()));
    EXPECT_EQ(rows.size(), 72u);
    std::set<std::string> expectedPaths;
    for (const CatalogueRow& row : rows)
    {
        EXPECT_EQ(SoundPlayer::s_AudioGroups().Get(row.key), Value(row.group)) << row.key.ToString();
        EXPECT_EQ(PathsOf(row.key), row.paths) << row.key.ToString();
        expectedPaths.insert(row.paths.begin(), row.paths.end());
        // Asking for an element is what loads the clip, so this call fills m_Requested.
        const auto element = m_Manager->GetNewAudioElement(row.key, row.group);
        ASSERT_TRUE(element) << row.key.ToString();
        EXPECT_EQ(element->Group()->GroupReference(), Value(row.group));
    }
    EXPECT_EQ(std::set<std::string>(m_Requested.begin(), m_Requested.end()), expectedPaths);
    // The list of requests is as long as the set of different paths only if no path was requested
    // twice.
    EXPECT_EQ(m_Requested.size(), expectedPaths.size()) << "each path loaded once: the voices share their clips";
    EXPECT_FLOAT_EQ(m_Manager->Get3DSoundsMaxDistance(), 0.25f);
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A set is drawn without replacement, so the first 14 plays use up all 14 voices. The 15th begins
// a new round and may be any voice but the last one.
TEST_F(SoundPlayerTest, FourteenPlaysOfAManDrawEachVoiceOnceThenNeverRepeatTheLast)
{
    SoundPlayer::InitSoundManager(m_Manager);
    std::vector<std::string> voices;
    for (int i = 0; i < 15; ++i)
    {
        const auto element = SoundPlayer::PlaySound(EObjectiveSound::Man);
        ASSERT_TRUE(element);
        voices.push_back(element->Clip()->Name());
    }
    // Putting the names into a set removes repeats, so a size of 14 proves that each voice came
    // once.
    const std::set<std::string> first(voices.begin(), voices.begin() + 14);
    EXPECT_EQ(first.size(), 14u);
    EXPECT_THAT(first, testing::Each(testing::StartsWith("Man_")));
    EXPECT_NE(voices[14], voices[13]);
}

// Both values have the same number, so a lookup by number alone would give one sound for the two
// keys.
TEST_F(SoundPlayerTest, KeysOfEqualNumbersInTwoEnumerationsAreDifferentSounds)
{
    SoundPlayer::InitSoundManager(m_Manager);
    ASSERT_EQ(static_cast<int>(EObjectiveSound::Group), static_cast<int>(EFeedbackSound::LockedMap));
    EXPECT_EQ(SoundPlayer::PlaySound(EObjectiveSound::Group)->Clip()->Name(), "Group");
    EXPECT_EQ(SoundPlayer::PlaySound(EFeedbackSound::LockedMap)->Clip()->Name(), "LockedMap");
}

// MapMoveTo has a sheet coefficient of 0.7, and a factor of 0.5 makes 0.35. Its effects group is
// at 1, so 0.35 is also heard, while the music key drops from 1.0 to 0.5 through its group.
TEST_F(SoundPlayerTest, AVolumeIsTheSheetCoefficientTimesTheFactorTimesTheGroupVolume)
{
    SoundPlayer::InitSoundManager(m_Manager);
    struct Case
    {
        Value key;
        float factor;
        float volume;     // coefficient x factor
        float heardAsked; // x the group's volume (effects 1, music 0.5 with a new "Sound" file)
    };
    const Case cases[] = {
        {EFeedbackSound::MapMoveTo, 0.5f, 0.35f, 0.35f},
        {EEcoCitizenGesture::Harvest, 1.0f, 0.8f, 0.8f},
        {EMenuSound::Clic, 0.5f, 0.5f, 0.5f},
        {EMusic::Automation, 1.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        const auto element = SoundPlayer::PlaySound(c.key, c.factor);
        ASSERT_TRUE(element) << c.key.ToString();
        EXPECT_FLOAT_EQ(element->Volume(), c.volume) << c.key.ToString();
        EXPECT_FLOAT_EQ(element->SourceVolume(), c.heardAsked) << c.key.ToString();
        EXPECT_TRUE(element->DestroySourceOnStop());
        EXPECT_FLOAT_EQ(element->Source()->SpatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(element->Source()->MaxDistance(), 2.0f);
        EXPECT_FLOAT_EQ(element->Source()->MinDistance(), 0.8f);
    }

    const auto playing = SoundPlayer::PlaySound(EFeedbackSound::MapMoveTo, 0.5f);
    m_Manager->SetFxVolume(0.5f);
    m_Manager->SetMusicVolume(0.25f);
    // The ambient effects follow the effects volume and the ambience follows the music volume,
    // although neither was set by name.
    EXPECT_FLOAT_EQ(m_Manager->GetAudioGroup(EAudioGroup::AmbientFX)->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(m_Manager->GetAudioGroup(EAudioGroup::Ambient)->Volume(), 0.25f);
    RunFrames(1);
    // 0.7 x 0.5 x the new group volume of 0.5 = 0.175, read after a frame has passed the change on
    // to the source.
    EXPECT_FLOAT_EQ(playing->SourceVolume(), 0.175f) << "a playing sound follows its group";
}

TEST_F(SoundPlayerTest, TheClickHooksPlayTheClickExceptForTheMuteButtons)
{
    // The hook is empty until the set-up installs it. The fixture's destructor clears it again, so
    // this holds whatever test ran before.
    EXPECT_FALSE(VUDaza::GenericAppState::PlayButtonSound());
    SoundPlayer::InitSoundManager(m_Manager);
    const auto clicks = [this]
    {
        int count = 0;
        // Adds 1 for each element that is playing the click. No frame runs between the plays, so
        // earlier clicks are still counted.
        for (const auto& element : m_Manager->AudioElements())
            count += element->IsPlaying() && element->Clip()->Name() == "Clic";
        return count;
    };
    VUDaza::GenericAppState::PlayButtonSound()("Sound__Mute");
    VUDaza::GameplayBars::PlayButtonSound()("Music__Mute");
    EXPECT_EQ(clicks(), 0);
    VUDaza::GenericAppState::PlayButtonSound()("Close");
    VUDaza::GameplayBars::PlayButtonSound()("Objective_3");
    EXPECT_EQ(clicks(), 2);
    // Having "__Mute" somewhere in the name is not enough to silence the click.
    SoundPlayer::PlayButtonSound("__Mute_Not");
    EXPECT_EQ(clicks(), 3);
}

TEST_F(SoundPlayerTest, ASecondSetUpChangesNothing)
{
    SoundPlayer::InitSoundManager(m_Manager);
    const auto other = Engine::Ptr<QBTools::Sound::SoundManager>(Engine::New<QBTools::Sound::SoundManager>());
    SoundPlayer::InitSoundManager(m_Manager);
    // The first manager stays in place, and the other is left without even its groups.
    SoundPlayer::InitSoundManager(other);
    EXPECT_EQ(SoundPlayer::s_SoundManager(), m_Manager);
    EXPECT_EQ(SoundPlayer::s_AudioGroups().Count(), 72);
    // A second handler would mean that each volume change is handled twice.
    EXPECT_EQ(m_Manager->OnFxVolumeChanged().Count(), 1u);
    EXPECT_EQ(other->GetAudioGroup(EAudioGroup::SFX), nullptr);
}

TEST_F(SoundPlayerTest, PlaysBeforeSetUpOrOfUnknownKeysGiveNone)
{
    EXPECT_EQ(SoundPlayer::PlaySound(EMenuSound::Clic), nullptr);
    EXPECT_TRUE(m_Log.Errors().empty()) << "no manager yet is no error";
    SoundPlayer::InitSoundManager(m_Manager);
    EXPECT_EQ(SoundPlayer::PlaySound(Value("Ghost")), nullptr);
    EXPECT_TRUE(m_Log.Contains("No AudioGroup's been defined for: Ghost"));
    EXPECT_EQ(SoundPlayer::PlaySound(Value()), nullptr);
    // The empty key is logged like the unknown one, with nothing after the colon, so the shared
    // beginning appears twice.
    EXPECT_EQ(m_Log.Count("No AudioGroup's been defined for: "), 2);
    // Removed before the key is first played; clips are loaded on demand, so this first load
    // fails.
    m_Clips.erase("Sound/Menu/Count");
    EXPECT_EQ(SoundPlayer::PlaySound(EMenuSound::Count), nullptr) << "a missing clip";
    EXPECT_TRUE(m_Log.Contains("This audio clip does not exist for Count"));
    // A blocked group is reported with the same line as an unknown key, so the log alone does not
    // tell the two apart.
    m_Manager->DontAllowGroup(EAudioGroup::MenuFX);
    EXPECT_EQ(SoundPlayer::PlaySound(EMenuSound::Clic), nullptr) << "a blocked group";
    EXPECT_TRUE(m_Log.Contains("No AudioGroup's been defined for: Clic"));
}

TEST_F(SoundPlayerTest, APlayRefusedByItsDelayerStillGivesItsElement)
{
    SoundPlayer::InitSoundManager(m_Manager);
    const Value delayer("Clue");
    const auto first = SoundPlayer::PlaySound(EFeedbackSound::ClueRequest, 1.0f, delayer, 5.0f);
    // Comes at the same moment as the first play and so inside its 5 s delay. The caller still
    // gets an element, but one without a source, so a non-null result does not mean that a sound
    // is playing.
    const auto second = SoundPlayer::PlaySound(EFeedbackSound::ClueRequest, 1.0f, delayer, 5.0f);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->Source()) << "stopped with its components";
    EXPECT_FALSE(second->WasPlaying());
    EXPECT_TRUE(first->IsPlaying());
    // A delay without a delayer does nothing (the heads-up bars pass one).
    EXPECT_TRUE(SoundPlayer::PlaySound(EFeedbackSound::EcoCitizenComplete, 1.0f, Value(), 0.7f)->IsPlaying());
    // Follows at once, well within 0.7 s, and still plays: the delay is kept per delayer, and the
    // empty value is none.
    EXPECT_TRUE(SoundPlayer::PlaySound(EFeedbackSound::EcoCitizenComplete, 1.0f, Value(), 0.7f)->IsPlaying());
}

// The element exists at once and its source is already configured, but it stays silent until the
// 0.25 s are over.
TEST_F(SoundPlayerTest, AQueuedPlayStartsAfterItsSeconds)
{
    SoundPlayer::InitSoundManager(m_Manager);
    const auto element = SoundPlayer::PlaySound(EFeedbackSound::ClueGranted, 1.0f, Value(), -1.0f, 0.25f);
    ASSERT_TRUE(element);
    EXPECT_FALSE(element->IsPlaying());
    EXPECT_FLOAT_EQ(element->Source()->SpatialBlend(), 1.0f);
    RunFrames(18);
    EXPECT_TRUE(element->IsPlaying());
}

} // namespace SoundTests
