/*
 * Runs real frames through the sound manager and checks what time changes: ended clips, followed
 * objects, the listener, the spam check, delays and fades. The constructor starts the root and the
 * manager, installs the recording loader and registers a short and a long clip, so each test only
 * asks for elements, plays them and runs frames. PlayOnce gives elements that lose their source on
 * stop, while tests that need an element to stay usable call GetNewAudioElement and Play
 * themselves. Durations become frame counts at 64 frames a second, and checks sit a little before
 * or after the moment they test.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "engine/scene/Lifetime.h"
#include "framework/sound/AudioSourceInfoScript.h"
#include "framework/sound/EAudioGroup.h"

#include <gmock/gmock.h>

#include <cmath>

namespace SoundTests
{

using Engine::Ptr;
using Engine::Value;
using Engine::Vector3;
using QBTools::Sound::AudioElement;
using QBTools::Sound::SoundManager;
using QBTools::Sound::Const::EAudioGroup;

// The root drives the manager's frame update: each test runs real frames.
class SoundManagerFrameTest : public SoundFixture
{
protected:
    SoundManagerFrameTest()
    {
        // Start comes first because RecordLoads and AddGroup both go through m_Manager, which is
        // null until then.
        Start();
        RecordLoads();
        m_Manager->AddGroup(EAudioGroup::SFX);
        // In frames, 0.1 s is 6.4 and 4 s is 256, so a test can outlast Short quickly while Long
        // keeps sounding.
        AddClip("Sound/Short", 0.1f);
        AddClip("Sound/Long", 4.0f);
        m_Manager->AddClipPath("Short", "Sound/Short");
        m_Manager->AddClipPath("Long", "Sound/Long");
    }

    // As the game plays its sounds: destroy-on-stop, in the effects group.
    Ptr<AudioElement> PlayOnce(const char* key, const Ptr<Engine::Node>& follow = nullptr)
    {
        // The key must be registered and its group allowed; otherwise the element is null and the
        // next line dereferences it.
        const auto element = m_Manager->GetNewAudioElement(key, EAudioGroup::SFX);
        element->SetDestroySourceOnStop(true);
        // The empty key with a zero delay names no delayer. Play's result is dropped, so the
        // caller gets the element whether or not it started.
        m_Manager->Play(element, Value(), 0.0f, follow);
        return element;
    }
};

TEST_F(SoundManagerFrameTest, AFinishedSoundIsStoppedAndPooledAndItsObjectServesTheNextPlay)
{
    const auto element = PlayOnce("Short");
    // Both handles are taken while the sound plays, because the checks below compare what was
    // destroyed with what survived.
    const auto object = element->SceneObject();
    const auto firstSource = element->Source();
    // Four frames are 0.0625 s, still inside the 0.1 s clip; the twelve after them bring the total
    // to 0.25 s, well past its end.
    RunFrames(4);
    EXPECT_TRUE(element->WasPlaying());
    RunFrames(12);
    EXPECT_FALSE(element->WasPlaying()) << "stopped by the frame update";
    EXPECT_FALSE(firstSource) << "destroy-on-stop with the clip kept: the components go";
    ASSERT_TRUE(object) << "the bare object stays";
    EXPECT_EQ(object->GetNode().Parent(), m_Manager->GetAudioGroup(EAudioGroup::SFX)->LoadedRoot().Get());
    EXPECT_TRUE(m_Manager->AudioElements().empty());
    const auto clip = m_Clips["Sound/Short"];
    EXPECT_THAT(m_Manager->FreeAudioElements(clip), testing::ElementsAre(element));
    EXPECT_TRUE(m_Log.Contains("Sound - Stop - Group: 'SFX'")) << "logged once the source is gone";

    const auto again = PlayOnce("Short");
    EXPECT_EQ(again, element);
    EXPECT_EQ(again->SceneObject(), object);
    ASSERT_TRUE(again->Source()) << "a new source on the same object";
    EXPECT_NE(again->Source(), firstSource);
    EXPECT_TRUE(object->GetComponent<QBTools::Sound::AudioSourceInfoScript>());
    EXPECT_TRUE(again->IsPlaying());
}

TEST_F(SoundManagerFrameTest, AKeptElementStaysLiveAfterItsClipEnds)
{
    const auto element = m_Manager->GetNewAudioElement("Short", EAudioGroup::SFX);
    ASSERT_TRUE(m_Manager->Play(element));
    // Sixteen frames are 0.25 s against a 0.1 s clip. Without destroy-on-stop, the end of the clip
    // leaves the source and the place in the live list intact.
    RunFrames(16);
    EXPECT_FALSE(element->WasPlaying());
    EXPECT_TRUE(element->Source());
    EXPECT_THAT(m_Manager->AudioElements(), testing::ElementsAre(element));
    // The next request for the clip gets this same element although nobody called Stop, so a
    // caller that holds on to an ended element may find it playing for someone else.
    EXPECT_EQ(m_Manager->GetNewAudioElement("Short", EAudioGroup::SFX), element);
}

TEST_F(SoundManagerFrameTest, AFollowingSoundMovesWithItsObjectAndStopsWhenItIsSwitchedOffOrGoes)
{
    struct Case
    {
        bool destroy;
        bool continueAfter;
        // In all four rows this is the opposite of continueAfter: switching the target off and
        // destroying it must have the same effect.
        bool stops;
    };
    for (const Case c :
         {Case{false, false, true}, Case{false, true, false}, Case{true, false, true}, Case{true, true, false}})
    {
        const auto target = Engine::SceneObject::Create("Boat");
        target->GetNode().SetPosition(Vector3(3, 4, 0));
        const auto element = m_Manager->GetNewAudioElement("Long", EAudioGroup::SFX);
        ASSERT_TRUE(m_Manager->Play(element, Value(), 0.0f, target->NodePtr(), c.continueAfter));
        EXPECT_TRUE(element->Is3D());
        EXPECT_EQ(element->SceneObject()->Parent()->Name(), "Sound3D");
        target->GetNode().SetPosition(Vector3(5, 6, 0));
        // The move was made after Play, so the new position can only come from the frame update,
        // not from the placement at the start.
        RunFrames(1);
        EXPECT_EQ(element->SceneObject()->GetNode().Position(), Vector3(5, 6, 0));
        if (c.destroy)
            Engine::Destroy(target);
        else
            target->SetActive(false);
        RunFrames(2);
        EXPECT_EQ(element->IsPlaying(), !c.stops) << c.destroy << c.continueAfter;
        // Stopping here also covers the rows where the sound went on, so that no element is left
        // playing when the next row asks for one.
        m_Manager->Stop(element);
    }
    // An element handed out again follows nothing: the object it followed is gone.
    const auto reused = m_Manager->GetNewAudioElement("Long", EAudioGroup::SFX);
    EXPECT_FALSE(reused->Is3D());
    ASSERT_TRUE(m_Manager->Play(reused));
    RunFrames(4);
    EXPECT_TRUE(reused->IsPlaying());
}

TEST_F(SoundManagerFrameTest, TheListenerFollowsItsObjectWithTheOffset)
{
    const auto camera = Engine::SceneObject::Create("Camera");
    camera->GetNode().SetPosition(Vector3(10, 0, -5));
    camera->GetNode().SetEulerAngles(Vector3(0, 90, 0));
    m_Manager->SetTransformToFollow(camera->NodePtr());
    m_Manager->SetListenerOffSet(Vector3(0, 1, 0));
    RunFrames(1);
    const Engine::Node& listener = m_Manager->AudioListener()->GetNode();
    // An offset along y is not changed by the camera's turn about y, so the expected place is the
    // plain sum (10, 0 + 1, -5).
    EXPECT_EQ(listener.Position(), Vector3(10, 1, -5));
    EXPECT_EQ(listener.Rotation(), camera->GetNode().Rotation());
}

TEST_F(SoundManagerFrameTest, TheSpamCheckWarnsOnceForTheSameClipAtTheSamePlaceWithinFiveFrames)
{
    const std::string warning = "The sound referenced by: Sound/Short is played two time for a very short period of "
                                "time - frameCount: ";
    const auto spot = Engine::SceneObject::Create("Spot");
    spot->GetNode().SetPosition(Vector3(2.2f, -3.7f, 0.5f));
    PlayOnce("Short", spot->NodePtr());
    EXPECT_EQ(m_Log.Count(warning), 0) << "off by default";

    m_Manager->SetCheckSpam(true);
    // The play above happened in this same frame and place but with the check off, and it causes
    // no warning here: the total is still 1 at the end.
    PlayOnce("Short", spot->NodePtr());
    RunFrames(3);
    spot->GetNode().SetPosition(Vector3(2.6f, -3.3f, 0.7f)); // the same whole coordinates, 0.6 away
    // The offsets 0.4, 0.4 and 0.2 give a distance of sqrt(0.36) = 0.6, below the limit of 1, and
    // three frames have passed, which is the number the line ends with.
    PlayOnce("Short", spot->NodePtr());
    EXPECT_EQ(m_Log.Count(warning + "3"), 1);
    RunFrames(6);
    PlayOnce("Short", spot->NodePtr());
    EXPECT_EQ(m_Log.Count(warning), 1) << "six frames later";

    // Coordinates beyond every integer make a key like any other.
    spot->GetNode().SetPosition(Vector3(std::numeric_limits<float>::infinity(), -1e30f, 0));
    // Infinity minus infinity is NaN, and a less-than comparison with NaN is false, so two plays
    // at the very same infinite place do not count as close.
    PlayOnce("Short", spot->NodePtr());
    PlayOnce("Short", spot->NodePtr());
    EXPECT_EQ(m_Log.Count(warning), 1) << "no distance to an infinite position is below 1";
}

TEST_F(SoundManagerFrameTest, AThousandPlaysOverMinutesKeepTheElementsBounded)
{
    AddClip("Sound/Mid", 0.3f);
    m_Manager->AddClipPath("Mid", "Sound/Mid");
    const char* keys[] = {"Short", "Mid", "Short", "Long"};
    size_t most = 0;
    for (int i = 0; i < 1000; ++i)
    {
        // Long comes round every 48 frames and lasts 256, so about six overlap; Mid lasts 19.2
        // frames and Short 6.4. The bound of 30 therefore leaves ample room for sounds in play but
        // fails if stopped elements pile up.
        PlayOnce(keys[i % 4]);
        RunFrames(12); // a play every 0.19 s: about three minutes
        most = std::max(most, m_Manager->AudioElements().size());
    }
    EXPECT_LE(most, 30u) << "no more than the sounds playing at once";
    const auto sfx = m_Manager->GetAudioGroup(EAudioGroup::SFX);
    EXPECT_LE(sfx->GetElements().size(), 30u);
    EXPECT_LE(sfx->LoadedRoot()->ChildCount() + sfx->PlayingRoot()->ChildCount(), 30);
}

TEST_F(SoundManagerFrameTest, ADelayedPlayWaitsItsTime)
{
    const auto element = m_Manager->GetNewAudioElement("Long", EAudioGroup::SFX);
    EXPECT_TRUE(m_Manager->PlayWithDelay(element, 0.5f));
    EXPECT_TRUE(m_Manager->PlayWithDelay(element, 0.5f)) << "joins once";
    EXPECT_FALSE(m_Manager->PlayWithDelay(nullptr, 0.5f));
    // Half a second is 32 frames: at 30 the sound must still wait, and at 34 it must have started.
    RunFrames(30);
    EXPECT_FALSE(element->IsPlaying());
    RunFrames(4);
    EXPECT_TRUE(element->IsPlaying());
}

TEST_F(SoundManagerFrameTest, ExplicitFadesAndVolumeChangesRunOnTheFrameTime)
{
    const auto element = m_Manager->GetNewAudioElement("Long", EAudioGroup::SFX);
    // A new group starts at 0.5; at 1 the source volume equals the fade's own value.
    m_Manager->GetAudioGroup(EAudioGroup::SFX)->SetVolume(1.0f);
    ASSERT_TRUE(m_Manager->Play(element));
    m_Manager->FadeIn(element, 0.5f);
    // Half of the 32-frame fade gives 0.5. One frame moves the volume by 1/32, about 0.031, which
    // is more than the tolerance, so a fade that runs one frame late fails.
    RunFrames(16);
    EXPECT_NEAR(element->SourceVolume(), 0.5f, 0.02f);
    RunFrames(17);
    EXPECT_FALSE(element->Fading());
    EXPECT_FLOAT_EQ(element->SourceVolume(), 1.0f);

    m_Manager->ChangeVolume(element, 0.2f, 0.5f);
    // Halfway from 1 to 0.2 is 1 - 0.8 * 0.5 = 0.6, and the 33rd frame takes the change past its
    // end.
    RunFrames(16);
    EXPECT_NEAR(element->SourceVolume(), 0.6f, 0.02f);
    RunFrames(17);
    EXPECT_FALSE(element->ChangingVolume());
    EXPECT_FLOAT_EQ(element->SourceVolume(), 0.2f);

    m_Manager->FadeOut(element, 0.25f);
    RunFrames(17);
    EXPECT_FALSE(element->IsPlaying());
    EXPECT_TRUE(m_Manager->FreeAudioElements(element->Clip()).empty()) << "a fade-out's own stop pools nothing";
}

TEST_F(SoundManagerFrameTest, FadesAndChangesOfNoDurationEndAtOnceWithoutNaN)
{
    const auto element = m_Manager->GetNewAudioElement("Long", EAudioGroup::SFX);
    m_Manager->GetAudioGroup(EAudioGroup::SFX)->SetVolume(1.0f);
    ASSERT_TRUE(m_Manager->Play(element));
    m_Manager->ChangeVolume(element, 0.4f, 0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(element->SourceVolume(), 0.4f);
    // A fade-in ends at the volume last set, here 0.4, and not at full volume.
    m_Manager->FadeIn(element, 0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(element->SourceVolume(), 0.4f);
    m_Manager->FadeOut(element, 0.0f);
    RunFrames(1);
    EXPECT_FALSE(element->IsPlaying());
    EXPECT_FALSE(std::isnan(element->SourceVolume()));
}

} // namespace SoundTests
