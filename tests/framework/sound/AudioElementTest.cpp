/*
 * Checks one audio element from creation to stop: how its volume follows the fade lengths and the
 * playback time, how play, pause and stop move its scene object between the group's roots, and
 * what is left of it after a stop. AudioElement::Create joins a clip and a reference, with or
 * without a group. The fade tests set the time by hand and run no frames; the group test runs one
 * between stop and reuse.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "framework/sound/AudioSourceInfoScript.h"

#include <gmock/gmock.h>

#include <cmath>

namespace SoundTests
{

using Engine::Ptr;
using QBTools::Sound::AudioElement;
using QBTools::Sound::AudioGroup;
using QBTools::Sound::AudioReference;

class AudioElementTest : public SoundFixture
{
protected:
    AudioElementTest() { Start(); }

    Ptr<AudioReference> Reference() { return Ptr<AudioReference>(Engine::New<AudioReference>("Sound/Tone")); }
    Ptr<AudioGroup> Group() { return Ptr<AudioGroup>(Engine::New<AudioGroup>(Engine::Value("Effects"))); }
};

TEST_F(AudioElementTest, ClipTimeFadesFollowThePlaybackTime)
{
    struct Case
    {
        float t, length, fadeIn, fadeOut, expected;
    };
    // The last column is the fade factor alone, which the element's own volume of 0.8 then
    // multiplies. At 1.75 s of a 2 s clip with a 0.5 s fade-out, 0.25 s remain, so the factor is
    // 0.25 / 0.5 = 0.5 and the source volume 0.4.
    const Case cases[] = {
        {0.0f, 2.0f, 0.5f, 0.0f, 0.0f},
        {0.25f, 2.0f, 0.5f, 0.0f, 0.5f},
        {1.0f, 2.0f, 0.5f, 0.5f, 1.0f},
        {1.75f, 2.0f, 0.5f, 0.5f, 0.5f},
        {2.0f, 2.0f, 0.5f, 0.5f, 0.0f},
        {1.5f, 2.0f, 0.0f, 0.0f, 1.0f},
        // Both windows: the fade-out wins.
        {0.5f, 1.0f, 0.8f, 0.8f, 0.625f},
        {0.1f, 1.0f, 0.8f, 0.8f, 0.125f},
    };
    for (const Case& c : cases)
    {
        const auto clip = AddClip("Sound/Tone", c.length);
        const auto element = AudioElement::Create(Reference(), clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Linear);
        element->SetVolume(0.8f);
        element->SetFadeInDuration(c.fadeIn);
        element->SetFadeOutDuration(c.fadeOut);
        element->SetTime(c.t);
        element->UpdateUsualFadeAndVolume();
        EXPECT_NEAR(element->SourceVolume(), 0.8f * c.expected, 1e-5f)
            << "t " << c.t << " length " << c.length << " in " << c.fadeIn << " out " << c.fadeOut;
    }
}

TEST_F(AudioElementTest, FadeFlagsFollowTheDurationSettersAndSurviveAnInitialisation)
{
    const auto clip = AddClip("Sound/Tone", 2.0f);
    const auto element = AudioElement::Create(Reference(), clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Linear);
    element->SetFadeInDuration(0.5f);
    element->SetFadeOutDuration(0.5f);
    EXPECT_TRUE(element->MustFadeIn());
    // Handed out again with no fade lengths, as the pool does: the flags stay, the lengths are 0.
    element->Initialize(Reference(), clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Linear);
    EXPECT_TRUE(element->MustFadeIn());
    EXPECT_TRUE(element->MustFadeOut());
    // A flag left set with a length of 0 would make a plain time / length divide 0 by 0 at the
    // start, hence the NaN check. The volume is the full 1 until the time reaches the 2 s end.
    for (const float t : {0.0f, 1.0f, 2.0f})
    {
        element->SetTime(t);
        element->UpdateUsualFadeAndVolume();
        EXPECT_FALSE(std::isnan(element->SourceVolume())) << t;
        EXPECT_FLOAT_EQ(element->SourceVolume(), t < 2.0f ? 1.0f : 0.0f) << t;
    }
    // Setting a length of 0 does clear the flag, unlike the initialisation above.
    element->SetFadeInDuration(0.0f);
    EXPECT_FALSE(element->MustFadeIn());
    EXPECT_EQ(element->Source()->RolloffMode(), Engine::AudioRolloffMode::Linear);
}

TEST_F(AudioElementTest, ADestroyOnStopElementOfALoadedClipKeepsABareObjectThatGetsANewSource)
{
    const auto clip = AddClip("Sound/Tone", 2.0f);
    const auto group = Group();
    const auto element =
        AudioElement::Create(Reference(), group, clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Logarithmic);
    EXPECT_THAT(group->GetElements(), testing::ElementsAre(element));
    EXPECT_FLOAT_EQ(element->AbsoluteVolume(), 0.5f) << "a new group's volume";
    element->Play();
    EXPECT_EQ(element->SceneObject()->GetNode().Parent(), group->PlayingRoot().Get());
    element->Pause();
    EXPECT_EQ(element->SceneObject()->GetNode().Parent(), group->PausedRoot().Get());
    element->Play();
    EXPECT_TRUE(element->IsPlaying()) << "resumed";

    element->SetDestroySourceOnStop(true);
    // The handle is taken before the stop to show whether the object outlives its source: it does
    // while the clip stays loaded, and it tests false once a stop unloads the clip as well.
    const auto object = element->SceneObject();
    element->Stop();
    EXPECT_FALSE(element->Source());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetNode().Parent(), group->LoadedRoot().Get());
    RunFrames(1);
    // Initialising for the same group must reuse the waiting object, with one info script and one
    // entry in the group, not two.
    element->Initialize(Reference(), group, clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(element->SceneObject(), object);
    EXPECT_TRUE(element->Source());
    EXPECT_EQ(object->GetComponents<QBTools::Sound::AudioSourceInfoScript>().size(), 1u);
    EXPECT_THAT(group->GetElements(), testing::ElementsAre(element)) << "joined once";

    element->SetUnloadClipOnStop(true);
    element->Stop();
    EXPECT_FALSE(object) << "unloading too: the object goes";
    EXPECT_TRUE(group->GetElements().empty());
}

TEST_F(AudioElementTest, AnElementWithoutGroupOrOfAnotherClipIsReported)
{
    const auto clip = AddClip("Sound/Tone", 2.0f);
    const auto element =
        AudioElement::Create(Reference(), Ptr<AudioGroup>(), clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Logarithmic);
    EXPECT_TRUE(m_Log.Contains("AudioElement.Initialize AudioGroup is null"));
    EXPECT_FALSE(element->SceneObject());
    // Without a group there is no scene object, yet Play and Stop must still be callable.
    element->Play();
    element->Stop();

    const auto loose = AudioElement::Create(Reference(), clip, 0.0f, 0.0f, Engine::AudioRolloffMode::Logarithmic);
    // A change of clip is logged under the old clip's name, Tone, but still carried out.
    loose->Initialize(Reference(), AddClip("Sound/Other"), 0.0f, 0.0f, Engine::AudioRolloffMode::Logarithmic);
    EXPECT_TRUE(m_Log.Contains("Using an invalid audio element Tone"));
    EXPECT_EQ(loose->Clip()->Name(), "Other");
}

} // namespace SoundTests
