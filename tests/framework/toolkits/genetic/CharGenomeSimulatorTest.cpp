/*
 * Runs the text-evolving simulator from scoring single strings up to finding the whole target
 * sentence. A root object owns the simulator and drives it: InitiateSimulation fills the pool of
 * untested genomes, and each FixedStepUpdate then scores them, files the best and breeds the next
 * generation. Iterate tells whether there is still work to do, so it is false before the start,
 * after a solution and after a reset. The random generator is seeded for each test, which keeps
 * the runs repeatable.
 */
#include "framework/toolkits/genetic/CharGenomeSimulator.h"

#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"
#include "tests/framework/toolkits/genetic/GenomeText.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using namespace QBTools::ZivuvOZ;
using Engine::Ptr;
using QuorvaneTest::GenomeOf;
using QuorvaneTest::TextOf;

namespace
{

class CharGenomeSimulatorTest : public QuorvaneTest::TestEnvironment
{
protected:
    // The seed is set before anything is created, so no random draw can precede it.
    CharGenomeSimulatorTest()
    {
        Engine::Random::InitState(2024);
        m_Root = Engine::New<QBObject>();
        m_Simulator = m_Root->AddQBComponent<CharGenomeSimulator>();
    }

    Ptr<QBObject> m_Root;
    Ptr<CharGenomeSimulator> m_Simulator;
};

TEST_F(CharGenomeSimulatorTest, ScoresCountCharactersInPlace)
{
    EXPECT_EQ(CharGenomeSimulator::GetScore(u"To Be Or Not To Be.", CharGenomeSimulator::c_Target), 19);
    // Only the seven differing places lose a point, the six capitals and the final mark: 19 - 7 =
    // 12.
    EXPECT_EQ(CharGenomeSimulator::GetScore(u"to be or not to be!", CharGenomeSimulator::c_Target), 12);
    EXPECT_EQ(CharGenomeSimulator::GetScore(u"", u""), 0);

    // Texts of different lengths score 0: no genome of the wrong length can be filed as the best.
    QBLog::EnableLogType("Debug", true);
    EXPECT_EQ(CharGenomeSimulator::GetScore(u"To Be", CharGenomeSimulator::c_Target), 0);
    EXPECT_TRUE(m_Log.Contains("Debug - CharGenomeSimulator.GetScore() failed - strA.Length != strB.Length - straA: "
                               "To Be - strB; To Be Or Not To Be."));
}

TEST_F(CharGenomeSimulatorTest, InitialisingAddsTheSettingsAndThePool)
{
    ASSERT_TRUE(m_Simulator->SimConf());
    ASSERT_TRUE(m_Simulator->Pool());
    EXPECT_EQ(m_Simulator->QBComponents().size(), 2u);
    EXPECT_EQ(m_Simulator->SimConf()->StartPoolSize(), 2000);
    EXPECT_EQ(m_Simulator->SimConf()->NeededEvaluationCount(), 0);
    EXPECT_EQ(m_Simulator->GenomeSize(), 19);
    EXPECT_FALSE(m_Simulator->Iterate());
    m_Root->FixedStepUpdate(); // idle until initiated
    EXPECT_TRUE(m_Simulator->Pool()->UntestedGenomes().empty());
}

TEST_F(CharGenomeSimulatorTest, OneIterationFilesTheStartPoolAndBreedsTwoThousandChildren)
{
    m_Simulator->InitiateSimulation();
    // Iterate only reports that work is pending: the start pool is still untested after it, and
    // the update below does the scoring.
    EXPECT_TRUE(m_Simulator->Iterate());
    ASSERT_EQ(m_Simulator->Pool()->UntestedGenomes().size(), 2000u);
    m_Root->FixedStepUpdate();
    EXPECT_EQ(m_Simulator->IterationCount(), 1);
    EXPECT_GT(m_Simulator->Pool()->BestCount(), 0);
    EXPECT_LE(m_Simulator->Pool()->BestCount(), 20);
    EXPECT_EQ(m_Simulator->Pool()->UntestedGenomes().size(), 2000u);
    for (const auto& child : m_Simulator->Pool()->UntestedGenomes())
        ASSERT_EQ(child->Generation(), 1);
    // The best list is sorted and diverse.
    const auto& best = m_Simulator->Pool()->SortedGenomes();
    // Neighbours are compared for order, but every pair is compared for distance. With 19 genes
    // one differing character gives 1/19 = 0.053, below the limit, so two listed genomes differ in
    // at least two places (2/19 = 0.105).
    for (size_t i = 1; i < best.size(); ++i)
    {
        EXPECT_GE(best[i - 1]->Score(), best[i]->Score());
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(best[i]->Dif(best[j]), 0.1f);
    }
    const Ptr<Genome> top = m_Simulator->Pool()->BestGenome();
    // The line carries the number of the iteration just scored, 0, although the counter has
    // already moved on to 1.
    EXPECT_EQ(m_Log.Lines().back().text, "Iteration: 0 - Gen: 0 - " + top->ToString());
}

TEST_F(CharGenomeSimulatorTest, EveryGenomeIsScoredEvenAfterASolution)
{
    auto solution = GenomeOf(CharGenomeSimulator::c_Target);
    auto other = GenomeOf(u"xxxxxxxxxxxxxxxxxx.");
    std::vector<Ptr<Genome>> given{solution, other};
    // The delegate hands out the prepared genomes in order, the solution first, so a scoring loop
    // that stopped at the solution would leave the other one without its score.
    m_Simulator->Pool()->GenerateRandomPool(2, GenomePool::GenerateRandomGenomeDlg(
                                                   [&given](Ptr<Genome>& genome)
                                                   {
                                                       genome = given.front();
                                                       given.erase(given.begin());
                                                   }));
    EXPECT_TRUE(m_Simulator->SolveThemAll());
    EXPECT_EQ(solution->Score(), 19.0f);
    // Only the final full stop is in its place.
    EXPECT_EQ(other->Score(), 1.0f);
    EXPECT_EQ(m_Simulator->Pool()->BestCount(), 2);
    // Solved: no new generation, the iteration count stays.
    EXPECT_EQ(m_Simulator->IterationCount(), 0);
    EXPECT_TRUE(m_Simulator->Pool()->UntestedGenomes().empty());
    EXPECT_EQ(m_Simulator->Pool()->BestGenome(), solution);
}

TEST_F(CharGenomeSimulatorTest, ReachesTheSentence)
{
    m_Simulator->InitiateSimulation();
    int steps = 0;
    // Iterate turns false once the sentence is found; the cap keeps a run that never converges
    // from hanging the test.
    while (m_Simulator->Iterate() && steps < 3000)
    {
        m_Root->FixedStepUpdate();
        ++steps;
    }
    ASSERT_FALSE(m_Simulator->Iterate()) << "not solved in " << steps << " iterations";
    const Ptr<Genome> best = m_Simulator->Pool()->BestGenome();
    ASSERT_TRUE(best);
    EXPECT_EQ(TextOf(*best), CharGenomeSimulator::c_Target);
    EXPECT_EQ(best->Score(), 19.0f);
    // A solution in the very first step would thus leave the count at 0.
    EXPECT_EQ(m_Simulator->IterationCount(), steps - 1); // the solving iteration is not counted
    EXPECT_EQ(best->Iteration(), steps - 1);
    EXPECT_THAT(m_Log.Lines().back().text, testing::EndsWith(" - To Be Or Not To Be."));

    // Reset stops and rewinds the simulator.
    m_Root->Reset();
    EXPECT_EQ(m_Simulator->IterationCount(), 0);
    EXPECT_FALSE(m_Simulator->Iterate());
    EXPECT_EQ(m_Simulator->Pool()->BestCount(), 0);
}

} // namespace
