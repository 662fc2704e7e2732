#include "engine/runtime/SdlAudioSink.h"

#include "engine/audio/AudioEngine.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Engine;

namespace
{

class SdlAudioSinkTest : public QuorvaneTest::TestEnvironment
{
protected:
    SdlAudioSinkTest()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine::ResetForTests();
    }
};

// SDL's dummy device plays its queue away in real time, as a sound card would.
TEST_F(SdlAudioSinkTest, AFramesMixTopsTheQueueUpAndTheDevicePlaysItAway)
{
    std::string error;
    auto sink = SdlAudioSink::Open(error);
    ASSERT_TRUE(sink) << error;
    EXPECT_EQ(sink->FramesWanted(800), SdlAudioSink::c_QueueFrames); // empty: the whole queue, whatever the frame

    const uint64_t before = AudioEngine::FramesRendered();
    AudioEngine::Advance(1.0f / 60, sink.get());
    EXPECT_EQ(AudioEngine::FramesRendered() - before, static_cast<uint64_t>(SdlAudioSink::c_QueueFrames));
    EXPECT_GT(sink->QueuedFrames(), 0);
    EXPECT_LE(sink->QueuedFrames(), SdlAudioSink::c_QueueFrames);
    EXPECT_LT(sink->FramesWanted(800), SdlAudioSink::c_QueueFrames);

    // Nothing more queued: the device empties the queue and then plays silence.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sink->QueuedFrames() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sink->QueuedFrames(), 0);
    EXPECT_EQ(sink->FramesWanted(0), SdlAudioSink::c_QueueFrames);
}

TEST_F(SdlAudioSinkTest, NoDeviceIsAnError)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(SdlAudioSink::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
