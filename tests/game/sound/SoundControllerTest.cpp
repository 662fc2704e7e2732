// The ambient emitter on a fixture map: its volume from the distance to the camera's view, its clips in turn or
// looped, and its silence without clips.

#include "game/sound/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/AudioClip.h"
#include "tests/game/gameplay/MapFixture.h"

#include <gmock/gmock.h>

namespace MapTests
{

using VUDaza::SoundController;

// Emitters are placed relative to the camera, so a map has to be loaded and a few frames run
// before a test can create one.
class SoundControllerTest : public MapFixture
{
protected:
    void SetUp() override
    {
        StartGame();
        LoadMap("Calanques");
        RunFrames(2);
    }
    static Engine::Ptr<Engine::AudioClip> Clip(const std::string& name, float seconds)
    {
        // One channel at 8000 samples a second, so 0.05 s gives 400 samples of a constant 0.25.
        return Engine::AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.25f));
    }
    // An emitter at `offset` from the camera's centre, created once its fields are set.
    static Engine::Ptr<SoundController> Emitter(Vector2 offset, std::vector<Engine::Ptr<Engine::AudioClip>> clips,
                                                const std::function<void(SoundController&)>& author = {})
    {
        const Engine::Ptr<Engine::SceneObject> obj = Engine::SceneObject::Create("Emitter");
        // The object stays inactive while the component is added and filled, so the emitter starts
        // with its final fields and not with the defaults.
        obj->SetActive(false);
        const Vector2 centre = CameraController::CurrentPosition();
        obj->GetNode().SetPosition(Vector3(centre.x + offset.x, centre.y + offset.y, 0));
        const Engine::Ptr<SoundController> emitter = obj->AddComponent<SoundController>();
        emitter->m_Clips = std::move(clips);
        emitter->m_VolumeMax = 0.8f;
        // Runs after the defaults above and before activation, so a test can override any of them.
        if (author) author(*emitter);
        obj->SetActive(true);
        return emitter;
    }
};

// The volume is full inside the radius and falls linearly over the extra distance: 5 units beyond
// the edge with a band of 10 gives 0.5. A negative extra distance means full volume at any range,
// and a band of 0 also gives 1 and involves no division by zero.
TEST_F(SoundControllerTest, TheVolumeFallsOffOverTheExtraDistanceBeyondTheView)
{
    const float r = CameraController::Radius();
    ASSERT_GT(r, 0.0f);
    struct Case
    {
        const char* name;
        Vector2 offset;
        float extra;
        float volume;
    };
    for (const Case& c :
         {Case{"inside", Vector2(r * 0.5f, 0), 10, 1.0f}, Case{"half the band", Vector2(0, r + 5), 10, 0.5f},
          Case{"beyond", Vector2(r + 11, 0), 10, 0.0f}, Case{"negative extra", Vector2(r + 50, 0), -1, 1.0f},
          Case{"no band", Vector2(r + 0.5f, 0), 0, 1.0f}})
    {
        SCOPED_TRACE(c.name);
        const auto emitter =
            Emitter(c.offset, {Clip("a", 1)}, [&](SoundController& e) { e.m_ExtraActivationDistance = c.extra; });
        EXPECT_NEAR(emitter->ComputeVolumeFromDistance(), c.volume, 1e-4f);
        RunFrames(1);
        // The source gets the distance volume times 0.5 times m_VolumeMax, so half the band ends
        // at 0.5 x 0.5 x 0.8 = 0.2. It is read after a frame.
        EXPECT_NEAR(emitter->AudioPlayer()->Volume(), c.volume * 0.5f * 0.8f, 1e-4f);
    }
}

// The index moves on before a clip is played, so the turn begins with c1 and reaches c0 third.
TEST_F(SoundControllerTest, ClipsInTurnStartWithTheSecondAndASingleClipLoops)
{
    const auto emitter = Emitter(Vector2(0, 0), {Clip("c0", 0.05f), Clip("c1", 0.05f), Clip("c2", 0.05f)},
                                 [](SoundController& e)
                                 {
                                     e.m_Randomize = false;
                                     e.m_TimeToWaitBetweenStopAndPlay = 0.1f;
                                 });
    std::vector<std::string> played;
    for (int i = 0; i < 120 && played.size() < 4; ++i)
    {
        RunFrames(1);
        const auto& clip = emitter->AudioPlayer()->Clip();
        // A clip plays over several frames, so its name is noted only when it differs from the
        // last one. This works because neighbours in the turn never share a name.
        if (clip && emitter->AudioPlayer()->IsPlaying() && (played.empty() || played.back() != clip->Name()))
            played.push_back(clip->Name());
    }
    EXPECT_THAT(played, testing::ElementsAre("c1", "c2", "c0", "c1"));
    EXPECT_FALSE(emitter->AudioPlayer()->Loop());

    const auto single = Emitter(Vector2(0, 0), {Clip("only", 0.05f)}, [](SoundController& e) { e.m_Loop = true; });
    EXPECT_TRUE(single->AudioPlayer()->Loop());
    // Two frames are shorter than the 0.05 s clip, so this shows that the clip started; the loop
    // flag is checked above.
    RunFrames(2);
    EXPECT_TRUE(single->AudioPlayer()->IsPlaying());
    EXPECT_EQ(single->AudioPlayer()->Clip()->Name(), "only");
}

TEST_F(SoundControllerTest, AnEmitterWithoutClipsIsDisabledAndAFarOneWaits)
{
    const auto silent = Emitter(Vector2(0, 0), {});
    EXPECT_FALSE(silent->Enabled());
    // Placed 20 units past the view's radius, where the volume is zero. The emitter stays enabled,
    // unlike the one without clips, but does not start its source.
    const auto far = Emitter(Vector2(CameraController::Radius() + 20, 0), {Clip("far", 0.05f)});
    RunFrames(120);
    EXPECT_FALSE(far->AudioPlayer()->IsPlaying()) << "never heard, never started";
}

} // namespace MapTests
