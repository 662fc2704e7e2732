#pragma once
// The base fixture of every test: a fresh persistent data folder, a muted console with its lines captured, the
// engine, framework and game types registered. Each test runs in its own process, so process-wide state starts
// clean; the fixture still resets what a previous test of the same process could have left.

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Engine
{
class Player;
class HeadlessBackend;
} // namespace Engine

namespace QuorvaneTest
{

// The repository's content folder (scenes and resources shipped with the game).
std::string SourceContentPath();

class TestEnvironment : public ::testing::Test
{
protected:
    TestEnvironment();
    ~TestEnvironment() override;

    TempDir m_DataDir;
    LogCapture m_Log;
};

// A test that drives frames on a headless player with an in-memory preference store.
class PlayerTest : public TestEnvironment
{
protected:
    PlayerTest();
    ~PlayerTest() override;

    // Runs `count` frames of `dt` seconds (dyadic by default, so times add up exactly).
    void RunFrames(int count = 1, float dt = 1.0f / 64.0f);
    Engine::HeadlessBackend& Backend();

    std::unique_ptr<Engine::Player> m_Player;
};

} // namespace QuorvaneTest
