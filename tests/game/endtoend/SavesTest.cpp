// The game started on a data folder whose saves do not load: it starts on the defaults, keeps the broken files aside
// byte for byte, and writes sound saves at quit.

#include "tests/game/endtoend/EndToEndFixture.h"

#include "game/data/ProgressionSave.h"

namespace EndToEndTests
{

using VUDaza::ProgressionSave;
using VUDaza::Const::EMap;
using VUDaza::Const::EMapState;

class SavesTest : public EndToEndFixture
{
};

TEST_F(SavesTest, CorruptSavesAreKeptAsideAndTheGameStartsOnDefaults)
{
    struct Broken
    {
        const char* file;
        std::string bytes;
    };
    const Broken broken[] = {{"Progression.json", "{\"Maps\": {\"Basilique\": {\"MapState\": "},
                             {"MainSave.json", std::string("\x00\xff\x13garbage", 10)}};
    for (const Broken& b : broken)
        m_DataDir.Write("Saves/" + std::string(b.file), b.bytes);

    ASSERT_TRUE(m_Driver->Boot()) << m_Driver->Error();
    ASSERT_TRUE(m_Driver->WaitForGameState("MainMenu")) << m_Driver->Error();
    EXPECT_FALSE(ProgressionSave::TutorialEnded());
    EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 0);
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Basilique), EMapState::FirstPlay);
    m_Player->Quit();

    const auto files = SaveFiles();
    for (const Broken& b : broken)
    {
        SCOPED_TRACE(b.file);
        const std::string kept = std::string(b.file) + ".corrupt";
        ASSERT_TRUE(files.contains(kept)) << "the broken file is kept aside";
        EXPECT_EQ(files.at(kept), b.bytes);
        ASSERT_TRUE(files.contains(b.file)) << "a new save is written";
        EXPECT_FALSE(SaveJson(b.file).is_discarded()) << files.at(b.file);
    }
}

} // namespace EndToEndTests
