/*
 * Tests sets of several clip paths: which path each new element draws, what gets loaded, and what
 * a random set does to the stop flags of its elements. Some tests build a set directly and call
 * its draw step themselves; the others register it with the sound manager, where asking for a new
 * element makes the draw. Requested loads are recorded, so a test can also show which were made,
 * or that none were.
 */
#include "tests/framework/sound/SoundFixture.h"

#include "framework/sound/EAudioGroup.h"
#include "framework/sound/MultiAudioReference.h"
#include "framework/sound/RandomizedAudioReference.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace SoundTests
{

using Engine::Ptr;
using QBTools::Sound::AudioElement;
using QBTools::Sound::MultiAudioReference;
using QBTools::Sound::RandomizedAudioReference;
using QBTools::Sound::SoundManager;

class AudioReferenceTest : public SoundFixture
{
protected:
    AudioReferenceTest()
    {
        // Recording starts before a test adds its paths, so m_Requested also holds the loads made
        // while they are registered.
        Start();
        RecordLoads();
        m_Manager->AddGroup(QBTools::Sound::Const::EAudioGroup::SFX);
    }

    static SoundManager::ClipPaths Paths(int count)
    {
        SoundManager::ClipPaths paths;
        for (int i = 0; i < count; ++i)
            paths.push_back("Sound/Voice_" + std::to_string(i));
        return paths;
    }
    // The paths of `draws` draws.
    static std::vector<std::string> Draws(MultiAudioReference& set, int draws)
    {
        std::vector<std::string> drawn;
        for (int i = 0; i < draws; ++i)
        {
            // OnNewAudioElement makes the draw and ClipPath then reads the drawn path, so the
            // order matters.
            set.OnNewAudioElement();
            drawn.push_back(set.ClipPath());
        }
        return drawn;
    }
};

TEST_F(AudioReferenceTest, TwoPathsAlternateStrictlyAndOnePathIsConstant)
{
    MultiAudioReference two(Paths(2));
    const std::vector<std::string> drawn = Draws(two, 20);
    // With two paths, no two neighbours being equal already means strict alternation.
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NE(drawn[i], drawn[i - 1]) << i;

    RandomizedAudioReference one(Paths(1));
    EXPECT_THAT(Draws(one, 5), testing::Each(std::string("Sound/Voice_0")));
}

TEST_F(AudioReferenceTest, EveryCycleDrawsWithoutRepetitionAndNeverStartsWithTheLastClip)
{
    RandomizedAudioReference set(Paths(14));
    EXPECT_TRUE(set.IsFirst());
    // One opening cycle of 14 draws and ten of 13 make 144, so the loop below starts at 14 and
    // steps by 13 exactly to the end.
    const std::vector<std::string> drawn = Draws(set, 14 + 13 * 10);
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.begin() + 14).size(), 14u) << "the first 14 play every clip";
    // Each later cycle leaves out the clip that closed the one before: 13 draws, all different, never that clip.
    for (size_t start = 14; start < drawn.size(); start += 13)
    {
        const std::set<std::string> cycle(drawn.begin() + static_cast<std::ptrdiff_t>(start),
                                          drawn.begin() + static_cast<std::ptrdiff_t>(start + 13));
        EXPECT_EQ(cycle.size(), 13u) << start;
        EXPECT_FALSE(cycle.contains(drawn[start - 1])) << start;
    }
    // Seeding with 17 repeats all 144 draws, which holds only if the first set started from that
    // same random state.
    Engine::Random::InitState(17);
    RandomizedAudioReference again(Paths(14));
    EXPECT_EQ(Draws(again, static_cast<int>(drawn.size())), drawn) << "the engine's seeded random";
    EXPECT_FALSE(std::equal(drawn.begin(), drawn.begin() + 14, Paths(14).begin())) << "not in order";
}

TEST_F(AudioReferenceTest, ASetOfNoPathsDrawsNothing)
{
    m_Manager->AddClipPath("Empty", SoundManager::ClipPaths{});
    // The empty set is reported but still registered, so later calls have to cope with it: no
    // current reference, index -1 and a neutral volume of 1.
    EXPECT_TRUE(m_Log.Contains("clipPaths argument must have 1 element at least"));
    EXPECT_EQ(m_Manager->GetNewAudioElement("Empty", QBTools::Sound::Const::EAudioGroup::SFX), nullptr);
    EXPECT_TRUE(m_Log.Contains("This audio clip does not exist for Empty"));
    const auto set = m_Manager->GetAudioReference("Empty").As<MultiAudioReference>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Current(), nullptr);
    EXPECT_EQ(set->GetNextIndex(), -1);
    EXPECT_EQ(set->ClipPath(), "");
    EXPECT_FLOAT_EQ(set->Volume(), 1.0f);
    EXPECT_TRUE(m_Log.Contains("Current reference is null"));
    // Even index 0 is out of range when the count is 0.
    set->SetVolume(0, 0.5f);
    EXPECT_TRUE(m_Log.Contains("Argument index is out of range 0 m_ClipReferences.Count == 0"));
    EXPECT_TRUE(m_Requested.empty());
}

TEST_F(AudioReferenceTest, ASetLoadsEveryClipAndPlaysTheDrawnOne)
{
    for (const std::string& path : Paths(3))
        AddClip(path);
    m_Manager->AddClipPath("Voices", Paths(3), false);
    const auto set = m_Manager->GetAudioReference("Voices").As<MultiAudioReference>();
    EXPECT_EQ(set->LoadClip()->Name(), "Voice_0") << "before any draw, the first";
    const auto element = m_Manager->GetNewAudioElement("Voices", QBTools::Sound::Const::EAudioGroup::SFX);
    ASSERT_TRUE(element);
    // substr(6) drops the six characters of "Sound/" and leaves the clip's name.
    EXPECT_EQ(element->Clip()->Name(), set->Current()->ClipPath().substr(6));
    // LoadClip has asked for all three clips by now; exactly three requests in the list mean that
    // making the element loaded none of them again.
    EXPECT_THAT(m_Requested, testing::ElementsAre("Sound/Voice_0", "Sound/Voice_1", "Sound/Voice_2"));
    set->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(set->Current()->Volume(), 0.25f);
}

TEST_F(AudioReferenceTest, OnlyARandomSetClearsTheStopFlagsOfItsElements)
{
    AddClip("Sound/Voice_0");
    m_Manager->AddClipPath("Random", Paths(1), true);
    m_Manager->AddClipPath("InTurn", Paths(1), false);
    for (const char* key : {"Random", "InTurn"})
    {
        const auto element = m_Manager->GetNewAudioElement(key);
        // The flags are set once the element exists, and the reference's initialisation is then
        // called by hand: the random set turns both to false, while the set played in turn leaves
        // them true.
        element->SetDestroySourceOnStop(true);
        element->SetUnloadClipOnStop(true);
        m_Manager->GetAudioReference(key)->InitializeAudioElement(*element);
        EXPECT_EQ(element->DestroySourceOnStop(), std::string(key) == "InTurn") << key;
        EXPECT_EQ(element->UnloadClipOnStop(), std::string(key) == "InTurn") << key;
    }
}

} // namespace SoundTests
