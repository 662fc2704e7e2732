/*
 * Checks the sound manager's bookkeeping: how keys become clip references, how clips are loaded
 * and cached, and how elements are handed out, played, refused, stopped and reused. The usual path
 * is AddClip to give the recording loader a clip, AddClipPath to tie a key to its path,
 * GetNewAudioElement to load the clip and obtain an element, then Play and Stop. The tests watch
 * this through the manager's pools, the scene parents of the sound objects, the paths recorded in
 * m_Requested and the log. Frames are run only where time matters, as for delays and captured
 * sound.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "engine/base/Exception.h"
#include "framework/sound/EAudioGroup.h"
#include "framework/sound/MultiAudioReference.h"
#include "framework/sound/RandomizedAudioReference.h"

#include <gmock/gmock.h>

namespace SoundTests
{

using Engine::Ptr;
using Engine::Value;
using QBTools::Sound::AudioElement;
using QBTools::Sound::SoundManager;
using QBTools::Sound::Const::EAudioGroup;
using testing::ElementsAre;

// Low is 0 in both enumerations, so keys made from them differ by type alone. Count is the closing
// entry that path generation can leave out.
QB_ENUM(ETestVoice, int, Low = 0, High = 1, Count = 2)
QB_ENUM(EOtherVoice, int, Low = 0, High = 1)

class SoundManagerTest : public SoundFixture
{
protected:
    SoundManagerTest()
    {
        // The order matters: the loader is replaced on the manager that Start makes, and elements
        // of the effects group can be requested only once that group is added.
        Start();
        RecordLoads();
        m_Manager->AddGroup(EAudioGroup::SFX);
    }
};

TEST_F(SoundManagerTest, KeysOfTwoEnumerationsWithTheSameNumberAreTwoSounds)
{
    AddClip("Sound/Low");
    AddClip("Sound/Other");
    m_Manager->AddClipPath(ETestVoice::Low, "Sound/Low");
    m_Manager->AddClipPath(EOtherVoice::Low, "Sound/Other");
    // AddClip names a clip after the last part of its path, so the name shows which registration
    // answered.
    EXPECT_EQ(m_Manager->GetClip(ETestVoice::Low)->Name(), "Low");
    EXPECT_EQ(m_Manager->GetClip(EOtherVoice::Low)->Name(), "Other");
    EXPECT_EQ(m_Manager->GetClip(Value(0)), nullptr) << "a plain number is a third key";
    EXPECT_TRUE(m_Log.Contains("0 not found"));
}

TEST_F(SoundManagerTest, ASecondRegistrationOfAKeyOrAGroupIsMisuse)
{
    m_Manager->AddClipPath("Door", "Sound/Door");
    // Every registration form refuses a key that is taken, whether it brings one path, a list or a
    // replay, and even when the path is the same as before. An empty key is refused in the same
    // way.
    EXPECT_THROW(m_Manager->AddClipPath("Door", "Sound/Other"), Engine::ArgumentException);
    EXPECT_THROW(m_Manager->AddClipPath("Door", SoundManager::ClipPaths{"Sound/A"}), Engine::ArgumentException);
    EXPECT_THROW(m_Manager->AddClipPathReplay("Door", "Sound/Door"), Engine::ArgumentException);
    EXPECT_THROW(m_Manager->AddGroup(EAudioGroup::SFX), Engine::ArgumentException);
    EXPECT_THROW(m_Manager->AddClipPath(Value(), "Sound/Door"), Engine::ArgumentException);
    EXPECT_EQ(m_Manager->GetAudioReference("Door")->ClipPath(), "Sound/Door") << "the first registration stays";
}

TEST_F(SoundManagerTest, RegistrationFormsMakeTheirReferences)
{
    m_Manager->AddClipPath("One", "Sound/One", 0.25f);
    m_Manager->AddClipPath("Random", SoundManager::ClipPaths{"Sound/A", "Sound/B"});
    // With false the list is still a multi-clip reference but not the randomized kind that the
    // line above makes by default.
    m_Manager->AddClipPath("InTurn", SoundManager::ClipPaths{"Sound/A", "Sound/B"}, false);
    m_Manager->AddClipPath<ETestVoice>("Voices", "Sound/Voice_", true);
    m_Manager->AddClipPathReplay("Replay", "Sound/One");

    EXPECT_FLOAT_EQ(m_Manager->GetAudioReference("One")->Volume(), 0.25f);
    EXPECT_TRUE(m_Manager->GetAudioReference("Random").As<QBTools::Sound::RandomizedAudioReference>());
    const auto inTurn = m_Manager->GetAudioReference("InTurn");
    EXPECT_TRUE(inTurn.As<QBTools::Sound::MultiAudioReference>());
    EXPECT_FALSE(inTurn.As<QBTools::Sound::RandomizedAudioReference>());
    // The enumeration form joins the prefix to each entry's name, so Low becomes
    // "Sound/Voice_Low"; Count is left out.
    const auto voices = m_Manager->GetAudioReference("Voices").As<QBTools::Sound::MultiAudioReference>();
    ASSERT_TRUE(voices);
    std::vector<std::string> paths;
    for (const auto& reference : voices->ClipReferences())
        paths.push_back(reference->ClipPath());
    EXPECT_THAT(paths, ElementsAre("Sound/Voice_Low", "Sound/Voice_High"));
    EXPECT_TRUE(m_Manager->GetAudioReference("Replay")->Recorded());
    EXPECT_FALSE(m_Manager->GetAudioReference("One")->Recorded());

    m_Manager->SetClipVolume("One", 0.75f);
    EXPECT_FLOAT_EQ(m_Manager->GetAudioReference("One")->Volume(), 0.75f);
    // Setting the volume of an unknown key does not throw, unlike a bad registration; it only
    // leaves a line in the log.
    m_Manager->SetClipVolume("Nothing", 0.75f);
    EXPECT_TRUE(m_Log.Contains("reference not found Nothing"));
}

TEST_F(SoundManagerTest, ClipPathsFollowTheEnumerationsDeclarationOrder)
{
    // The flag decides whether the Count entry is kept: with false it yields a path like any other
    // entry, "V/Count".
    EXPECT_THAT(SoundManager::ComputeClipPaths<ETestVoice>("V/", false), ElementsAre("V/Low", "V/High", "V/Count"));
    EXPECT_THAT(SoundManager::ComputeClipPaths<ETestVoice>("V/", true), ElementsAre("V/Low", "V/High"));
    // A type that is not an enumeration compiles here and gives an empty list with a log line.
    EXPECT_TRUE(SoundManager::ComputeClipPaths<int>("V/", true).empty());
    EXPECT_TRUE(m_Log.Contains("enumType argument is not enum"));
}

TEST_F(SoundManagerTest, TheCacheCallsTheLoaderOncePerPathAndAgainAfterAMiss)
{
    AddClip("Sound/Here");
    m_Manager->AddClipPath("Here", "Sound/Here");
    m_Manager->AddClipPath("Missing", "Sound/Missing");
    const auto clip = m_Manager->GetClip("Here");
    EXPECT_EQ(m_Manager->GetClip("Here"), clip);
    // Asking by path shares the cache with asking by key, so these three lookups reach the loader
    // once.
    EXPECT_EQ(m_Manager->LoadClip("Sound/Here"), clip);

    EXPECT_EQ(m_Manager->GetNewAudioElement("Missing", EAudioGroup::SFX), nullptr);
    EXPECT_TRUE(m_Log.Contains("This audio clip does not exist for Missing"));
    // This second lookup of the missing path accounts for its second entry in m_Requested: a miss
    // is not remembered.
    EXPECT_EQ(m_Manager->GetClipNoLog("Missing"), nullptr);
    EXPECT_THAT(m_Requested, ElementsAre("Sound/Here", "Sound/Missing", "Sound/Missing"))
        << "a path that gave none is asked again";

    // Because misses are not cached, a clip that turns up later is found without registering the
    // key again.
    const auto late = AddClip("Sound/Missing");
    EXPECT_EQ(m_Manager->GetClip("Missing"), late);

    m_Manager->SetAllowLoadingLog(true);
    m_Manager->LoadClip("Sound/Late");
    EXPECT_TRUE(
        m_Log.Contains("Loaded clip Sound/Late from memory. It should have been done at level initialization."));
    EXPECT_EQ(m_Manager->LoadClip(""), nullptr);
    EXPECT_TRUE(m_Log.Contains("path is null or empty"));
}

TEST_F(SoundManagerTest, MissingAndUnknownKeysGiveNoneWithTheirLines)
{
    EXPECT_EQ(m_Manager->GetClip(Value()), nullptr);
    EXPECT_EQ(m_Manager->GetClip("Ghost"), nullptr);
    EXPECT_EQ(m_Manager->GetNewAudioElement(Value()), nullptr);
    EXPECT_EQ(m_Manager->Play("Ghost", EAudioGroup::SFX, 0.0f, 0.0f, false, false, false), nullptr);
    EXPECT_EQ(m_Manager->GetAudioGroup(Value()), nullptr);
    // The fixture adds only the effects group, so Music is a valid key with no group behind it.
    EXPECT_EQ(m_Manager->GetAudioGroup(EAudioGroup::Music), nullptr);
    EXPECT_FALSE(m_Manager->Play(Ptr<AudioElement>()));
    // Resetting with an empty key has no result to check; its only trace is the last line in the
    // list below.
    m_Manager->ResetDelayer(Value());
    for (const char* line : {"Clip reference null.", "Ghost not found", "SoundManager.GetNewAudioElement.clipReference",
                             "Can't play this element: Ghost", "SoundManager.GetAudioGroup.reference",
                             "SoundManager.ResetDelayer.reference"})
        EXPECT_TRUE(m_Log.Contains(line)) << line;
}

TEST_F(SoundManagerTest, ADefaultLoaderReadsClipFilesAndReportsABadOne)
{
    WriteClip("Sound/Real", 0.5f);
    m_Content.Write("Resources/Sound/Broken.wav", "RIFF not really");
    // This puts the manager's own loader back in place of the recording one, so paths are read
    // from the files written under the content folder. It must happen before the first GetClip, or
    // the recording loader would answer with none.
    m_Manager->SetLoadClipMethod(SoundManager::LoadClipDlg::Bind(m_Manager.Get(), &SoundManager::GetClipFromPath));
    m_Manager->AddClipPath("Real", "Sound/Real");
    m_Manager->AddClipPath("Broken", "Sound/Broken");
    const auto real = m_Manager->GetClip("Real");
    ASSERT_TRUE(real);
    EXPECT_EQ(real->Name(), "Real");
    EXPECT_NEAR(real->Length(), 0.5f, 1e-4f);
    // The file opens with the RIFF letters but holds no valid wave data. The refusal reaches the
    // caller as a missing clip, not as an exception.
    EXPECT_EQ(m_Manager->GetNewAudioElement("Broken", EAudioGroup::SFX), nullptr);
    EXPECT_TRUE(m_Log.Contains("Sound/Broken")) << "the engine names the refused file";
    EXPECT_TRUE(m_Log.Contains("This audio clip does not exist for Broken"));
}

TEST_F(SoundManagerTest, AnElementTakesItsPlaceInTheGroupAndTheLogLineNamesClipAndGroup)
{
    AddClip("Sound/Man_3");
    m_Manager->AddClipPath("Man", "Sound/Man_3");
    const auto element = m_Manager->GetNewAudioElement("Man", EAudioGroup::SFX);
    ASSERT_TRUE(element);
    const auto group = m_Manager->GetAudioGroup(EAudioGroup::SFX);
    EXPECT_EQ(element->Group(), group);
    // The object takes the clip's name, from the last part of the path, and not the key "Man".
    EXPECT_EQ(element->SceneObject()->Name(), "Man_3");
    // An element waits under the group's loaded root and moves to its playing root when Play
    // succeeds. The group's own root hangs below the listener.
    EXPECT_EQ(element->SceneObject()->GetNode().Parent(), group->LoadedRoot().Get());
    EXPECT_EQ(group->Root()->Parent(), &m_Manager->AudioListener()->GetNode());
    EXPECT_EQ(group->Root()->GetSceneObject()->Name(), "SFX");
    EXPECT_EQ(element->Source()->DopplerLevel(), 0.0f);
    EXPECT_FALSE(element->Source()->PlayOnAwake());
    EXPECT_EQ(m_Manager->GetExistingAudioElement(element->Source()), element);

    ASSERT_TRUE(m_Manager->Play(element));
    EXPECT_EQ(element->SceneObject()->GetNode().Parent(), group->PlayingRoot().Get());
    EXPECT_TRUE(element->IsPlaying());
    // The element's volume was never set here, so the source plays at the 0.5 that the group
    // starts with.
    EXPECT_FLOAT_EQ(element->SourceVolume(), 0.5f) << "a new group's volume";
    EXPECT_TRUE(m_Log.Contains("Sound - Play - Clip: 'Man_3' - Group: 'SFX'"));
    m_Manager->ChangeVolume(element, 0.25f, 1.5f);
    EXPECT_TRUE(m_Log.Contains("ChangeVolume - New volume: '0.25' in '1.5's - Clip: 'Man_3'"));
}

TEST_F(SoundManagerTest, ADelayerRefusesAndStopsUntilItsDelayHasPassedOrItIsReset)
{
    AddClip("Sound/Tone", 3.0f);
    m_Manager->AddClipPath("Tone", "Sound/Tone");
    const Value door("Door");
    const auto first = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    EXPECT_TRUE(m_Manager->Play(first, door, 2.0f, nullptr));
    // 64 frames are one second, half of the two-second delay, and the three-second clip of the
    // first play is still sounding.
    RunFrames(64);
    const auto second = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    ASSERT_NE(second, first);
    // A refusal does more than return false: the element is also stopped and pooled, so the caller
    // should request a new one instead of playing this one later.
    EXPECT_FALSE(m_Manager->Play(second, door, 2.0f, nullptr)) << "one second later";
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_THAT(m_Manager->FreeAudioElements(second->Clip()), ElementsAre(second)) << "stopped: back in the pool";
    EXPECT_TRUE(first->IsPlaying()) << "the first play goes on";
    EXPECT_FALSE(m_Manager->CanPlayElement(door));

    m_Manager->ResetDelayer(door);
    // Asking does not start the delay. If it did, the play two lines below would be refused.
    EXPECT_TRUE(m_Manager->CanPlayElement(door));
    const auto third = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    EXPECT_TRUE(m_Manager->Play(third, door, 2.0f, nullptr));
    EXPECT_FALSE(m_Manager->CanPlayElement(door)) << "the pass set the delay again";
    // The delay is 128 frames; one more puts the check just past it.
    RunFrames(129);
    EXPECT_TRUE(m_Manager->CanPlayElement(door)) << "two seconds later";
}

TEST_F(SoundManagerTest, AStoppedElementIsHandedOutAgainForItsClip)
{
    AddClip("Sound/Tone", 3.0f);
    AddClip("Sound/Other", 3.0f);
    m_Manager->AddClipPath("Tone", "Sound/Tone");
    m_Manager->AddClipPath("Other", "Sound/Other");
    const auto first = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    ASSERT_TRUE(m_Manager->Play(first));
    first->SetVolume(0.5f);
    m_Manager->Stop(first);
    // The second Stop must not pool the element again, or two later requests would be given the
    // same element.
    m_Manager->Stop(first);
    EXPECT_THAT(m_Manager->FreeAudioElements(first->Clip()), ElementsAre(first)) << "pooled once";
    EXPECT_EQ(first->SceneObject()->GetNode().Parent(), m_Manager->GetAudioGroup(EAudioGroup::SFX)->LoadedRoot().Get());

    // The pool is kept by clip, so a free Tone element is no use to a request for Other, which
    // makes a new one.
    EXPECT_NE(m_Manager->GetNewAudioElement("Other", EAudioGroup::SFX), first) << "another clip's pool";
    const auto again = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(m_Manager->FreeAudioElements(first->Clip()).empty());
    // A reused element is not reset to defaults: the volume set by its previous user is still
    // there, so a caller that needs a certain volume has to set it.
    EXPECT_FLOAT_EQ(again->Volume(), 0.5f) << "its volume stays";
    const auto fresh = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    EXPECT_NE(fresh, first) << "the pool is empty now";
    EXPECT_NE(fresh->SceneObject(), first->SceneObject()) << "the parked object belongs to the element handed out";
    // The three are the reused Tone element, the one for Other and the fresh Tone element.
    EXPECT_EQ(m_Manager->AudioElements().size(), 3u);
}

TEST_F(SoundManagerTest, UnloadOnStopReloadsThroughTheLoaderWhileAnotherElementPlaysOn)
{
    AddClip("Sound/Tone", 4.0f);
    m_Manager->AddClipPath("Tone", "Sound/Tone");
    const auto keeper = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    // Neither element has played yet, and the second request still makes a new one: an element
    // that was handed out but not started is not given to another caller.
    const auto unloaded = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    ASSERT_TRUE(m_Manager->Play(keeper));
    ASSERT_TRUE(m_Manager->Play(unloaded));
    RunFrames(4);
    unloaded->SetUnloadClipOnStop(true);
    m_Manager->Stop(unloaded);
    // Unloading leaves the element without a clip, so its object is parked under the empty root
    // and not under the loaded root, where stopped elements that keep their clip go.
    EXPECT_EQ(unloaded->Clip(), nullptr);
    EXPECT_EQ(unloaded->SceneObject()->GetNode().Parent(),
              m_Manager->GetAudioGroup(EAudioGroup::SFX)->EmptyRoot().Get());
    RunFrames(8);
    EXPECT_TRUE(keeper->IsPlaying());
    // Four frames are 4 * 750 = 3000 samples, and eight have run since the stop, so the measured
    // stretch holds none of the sound from before it.
    EXPECT_GT(RecentRms(4), 0.1) << "the other holder is still heard";

    AddClip("Sound/Tone", 4.0f); // the loader now makes a new clip for the path
    // Clearing the record leaves only requests made after the unload, so one entry proves that the
    // cache let go of the path.
    m_Requested.clear();
    const auto next = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    EXPECT_THAT(m_Requested, ElementsAre("Sound/Tone")) << "the cache dropped the path";
    ASSERT_TRUE(next);
    // Two clips for one path now exist side by side: the keeper holds the old one and new elements
    // get the new one. Code must not assume that a path means a single clip object.
    EXPECT_NE(next->Clip(), keeper->Clip());
}

TEST_F(SoundManagerTest, ABlockedGroupRefusesNewElementsAndPlays)
{
    AddClip("Sound/Tone", 3.0f);
    m_Manager->AddClipPath("Tone", "Sound/Tone");
    const auto playing = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    // This element is obtained before the block, so that the refusal of Play can be tested apart
    // from the refusal to hand out elements.
    const auto waiting = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    ASSERT_TRUE(m_Manager->Play(playing));

    m_Manager->DontAllowGroup(EAudioGroup::SFX);
    EXPECT_TRUE(m_Log.Contains("DontAllowGroup: 'SFX'"));
    EXPECT_FALSE(m_Manager->IsGroupAllowed(Value(EAudioGroup::SFX)));
    EXPECT_EQ(m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX), nullptr);
    EXPECT_FALSE(m_Manager->Play(waiting));
    EXPECT_TRUE(playing->IsPlaying()) << "a playing sound goes on";
    EXPECT_TRUE(m_Manager->GetNewAudioElement("Tone")) << "no group is always allowed";

    // The group can be given as an object as well as by key. The element that was refused above
    // can be played once the block is lifted.
    m_Manager->AllowGroup(m_Manager->GetAudioGroup(EAudioGroup::SFX));
    EXPECT_TRUE(m_Log.Contains("AllowGroup: 'SFX'"));
    EXPECT_TRUE(m_Manager->Play(waiting));
}

TEST_F(SoundManagerTest, StoppingAllSoundsOfAGroupDestroysAndUnloadsAsAsked)
{
    AddClip("Sound/Tone", 3.0f);
    m_Manager->AddGroup(EAudioGroup::Music);
    m_Manager->AddClipPath("Tone", "Sound/Tone");
    const auto effect = m_Manager->GetNewAudioElement("Tone", EAudioGroup::SFX);
    const auto music = m_Manager->GetNewAudioElement("Tone", EAudioGroup::Music);
    ASSERT_TRUE(m_Manager->Play(effect));
    ASSERT_TRUE(m_Manager->Play(music));
    // The handle is kept to see the object's end: it tests false once the object is destroyed.
    const auto object = effect->SceneObject();

    m_Manager->StopAllSoundsFromGroup(Value(EAudioGroup::SFX), true, true);
    EXPECT_FALSE(object) << "destroyed with its clip unloaded";
    EXPECT_TRUE(m_Manager->GetAudioGroup(EAudioGroup::SFX)->GetElements().empty());
    // Both elements came from the same cached clip, so unloading it for the effect must not
    // silence the music.
    EXPECT_TRUE(music->IsPlaying());
    // Pools are looked up by clip and the two elements shared one, so a pooled effect would show
    // up here.
    EXPECT_TRUE(m_Manager->FreeAudioElements(music->Clip()).empty())
        << "an element destroyed and unloaded is not pooled";
    // A group that does not exist is tolerated; the test needs only that the call returns without
    // throwing.
    m_Manager->StopAllSoundsFromGroup(Value("NoSuchGroup"), true);

    m_Manager->StopAllSounds(false);
    EXPECT_FALSE(music->IsPlaying());
}

} // namespace SoundTests
