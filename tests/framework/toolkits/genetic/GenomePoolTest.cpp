/*
 * Follows genomes through the pool: from the untested list, through scoring, into the sorted list
 * of the best, and on as parents of the next generation. Genomes are filed either directly with
 * InsertGenome or by ending their tests, and the settings object decides how many are kept, how
 * different they must be and how often each is evaluated. Whatever the pool drops goes back to the
 * Recycler, so the sizes of its stacks show whether an object was released or kept. Those stacks
 * are shared by all pools, which is why some tests depend on the order of resets.
 */
#include "framework/toolkits/genetic/GenomePool.h"

#include "engine/runtime/Random.h"
#include "framework/toolkits/genetic/CharGene.h"
#include "tests/framework/toolkits/genetic/GenomeText.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using namespace QBTools;
using namespace QBTools::ZivuvOZ;
using Engine::Ptr;
using QuorvaneTest::GenomeOf;
using QuorvaneTest::TextOf;

namespace
{

// Gives each test a fresh pool and default settings, with a fixed seed so that the random draws of
// matching and mixing repeat.
class GenomePoolTest : public QuorvaneTest::TestEnvironment
{
protected:
    GenomePoolTest()
    {
        Engine::Random::InitState(11);
        m_Conf = Engine::New<SimConf>();
        m_Pool = Engine::New<GenomePool>();
    }

    // Spells out the best list in its order, so one comparison checks both which genomes were kept
    // and how they are ranked.
    std::vector<std::u16string> BestTexts() const
    {
        std::vector<std::u16string> texts;
        for (const auto& genome : m_Pool->SortedGenomes())
            texts.push_back(TextOf(*genome));
        return texts;
    }
    // Files a genome that already has its score, without passing through the untested list.
    void File(std::u16string_view text, float score) { m_Pool->InsertGenome(GenomeOf(text, score), *m_Conf); }

    Ptr<SimConf> m_Conf;
    Ptr<GenomePool> m_Pool;
};

TEST_F(GenomePoolTest, InsertGenomeTable)
{
    // One row files its genomes in the given order into an empty pool, then states the ranking and
    // how many were released.
    struct Case
    {
        const char* what;
        int bestPoolSize;
        std::vector<std::pair<std::u16string, float>> filed;
        std::vector<std::u16string> best;
        size_t pooled; // genomes given back to the pool
    };
    // Texts such as aaaa and bbbb differ everywhere (1.0), so only order and limit matter for
    // them. In the pruning row abcd arrives last with 4 and goes to the front; abcY differs from
    // it by 1/4 = 0.25, under the limit of 0.5, and is removed, while wxyz differs by 1.0 and
    // stays.
    const Case cases[] = {
        {"best first, equal scores after the earlier ones",
         20,
         {{u"aaaa", 2}, {u"bbbb", 5}, {u"cccc", 2}, {u"dddd", 9}},
         {u"dddd", u"bbbb", u"aaaa", u"cccc"},
         0},
        {"a place past the limit goes back at once",
         2,
         {{u"aaaa", 5}, {u"bbbb", 4}, {u"cccc", 1}},
         {u"aaaa", u"bbbb"},
         1},
        {"a better genome pushes the last one out",
         2,
         {{u"aaaa", 5}, {u"bbbb", 4}, {u"cccc", 9}},
         {u"cccc", u"aaaa"},
         1},
        {"too close to a better one is dropped", 20, {{u"abcd", 5}, {u"abcX", 3}}, {u"abcd"}, 1},
        {"the worse ones too close are pruned", 20, {{u"wxyz", 2}, {u"abcY", 1}, {u"abcd", 4}}, {u"abcd", u"wxyz"}, 1},
        {"no limit", 0, {{u"aaaa", 1}, {u"bbbb", 2}, {u"cccc", 3}}, {u"cccc", u"bbbb", u"aaaa"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The pool is emptied before the Recycler is cleared. The other way round, the genomes of
        // the previous row would land in the fresh stacks and be counted in this row.
        m_Pool->Reset();
        Recycler::ResetForTests();
        m_Conf->SetBestPoolSize(c.bestPoolSize);
        m_Conf->SetResearchAxisDif(0.5f); // one differing character in four is too close
        for (const auto& [text, score] : c.filed)
            File(text, score);
        EXPECT_EQ(BestTexts(), c.best);
        EXPECT_EQ(Recycler::GetRecyclementStack<Genome>().size(), c.pooled);
        EXPECT_TRUE(m_Pool->UntestedGenomes().empty());
    }
}

TEST_F(GenomePoolTest, RepeatedEvaluationsFromIterationOneOn)
{
    // The genome needs three scores before it is filed. It gets 6, 4 and 8, and the lowest, 4, is
    // what counts.
    m_Conf->SetNeededEvaluationCount(3);
    auto genome = GenomeOf(u"abcd", 6);
    // Repeated evaluation applies from iteration 1 on, so the genome must be given one; the last
    // part of the test shows what happens with 0.
    genome->SetIteration(1);
    m_Pool->InsertGenome(genome, *m_Conf);
    // Sent back for another evaluation, its score cleared, its lowest score kept.
    ASSERT_EQ(m_Pool->UntestedGenomes().size(), 1u);
    EXPECT_EQ(m_Pool->BestCount(), 0);
    EXPECT_EQ(genome->Score(), -1.0f);
    EXPECT_EQ(genome->MinScore(), 6.0f);
    EXPECT_EQ(genome->EvaluationStep(), 1);

    // The score was cleared to -1 when the genome was sent back, so a new one has to be set before
    // its test is ended.
    genome->SetScore(4);
    m_Pool->EndGenomesTest(*m_Conf);
    EXPECT_EQ(genome->MinScore(), 4.0f);
    ASSERT_EQ(m_Pool->UntestedGenomes().size(), 1u); // left the list and came back
    // The third score is higher than the minimum and leaves it at 4, and with it the evaluations
    // are complete.
    genome->SetScore(8);
    m_Pool->EndGenomesTest(*m_Conf);
    EXPECT_TRUE(m_Pool->UntestedGenomes().empty());
    EXPECT_EQ(m_Pool->BestGenome(), genome);
    EXPECT_EQ(genome->MinScore(), 4.0f); // filed by its lowest score

    // A genome of iteration 0 is filed at once.
    auto first = GenomeOf(u"wxyz", 1);
    m_Pool->InsertGenome(first, *m_Conf);
    // With a score of 1 it ranks below the other genome's 4, hence last in the list.
    EXPECT_EQ(m_Pool->LastBestGenome(), first);
}

TEST_F(GenomePoolTest, UnscoredGenomes)
{
    // GenomeOf leaves the score at -1 when none is given, which marks a genome as not evaluated.
    auto unscored = GenomeOf(u"abcd");
    auto scored = GenomeOf(u"wxyz", 2);
    // The delegate looks at the untested list to choose: it is empty at the first call and holds
    // the first genome at the second. This relies on each genome being added before the next one
    // is requested.
    m_Pool->GenerateRandomPool(
        2, GenomePool::GenerateRandomGenomeDlg([&](Ptr<Genome>& genome)
                                               { genome = m_Pool->UntestedGenomes().empty() ? unscored : scored; }));
    ASSERT_EQ(m_Pool->UntestedGenomes().size(), 2u);

    // One test alone: the unscored genome is reported and stays.
    m_Pool->EndGenomeTest(unscored, *m_Conf);
    EXPECT_TRUE(
        m_Log.Contains("Error - GenomePool.EndGenomeTest() failed - genome.Score is negative - genome.Score: -1"));
    EXPECT_EQ(m_Pool->UntestedGenomes().size(), 2u);

    // All of them: the unscored genome is reported and dropped, the other filed.
    m_Pool->EndGenomesTest(*m_Conf);
    EXPECT_TRUE(m_Pool->UntestedGenomes().empty());
    EXPECT_EQ(BestTexts(), (std::vector<std::u16string>{u"wxyz"}));
    // One report from each of the two calls above.
    EXPECT_EQ(m_Log.Count("genome.Score is negative"), 2);
    // The dropped genome was released; the filed one is still held by the pool.
    EXPECT_EQ(Recycler::GetRecyclementStack<Genome>().size(), 1u);
}

TEST_F(GenomePoolTest, FillingThePool)
{
    // The template form builds each genome itself: three genomes of five random genes.
    m_Pool->GenerateRandomPool<CharGene>(3, 5);
    ASSERT_EQ(m_Pool->UntestedGenomes().size(), 3u);
    for (const auto& genome : m_Pool->UntestedGenomes())
        EXPECT_EQ(genome->Genes().size(), 5u);

    // The first seed needs an empty pool.
    EXPECT_FALSE(m_Pool->GenerateFirstSeed<CharGene>(5));
    EXPECT_TRUE(m_Log.Contains("Error - GenomePool.GenerateFirstSeed() failed - pool are not empty"));
    EXPECT_EQ(m_Pool->BestCount(), 0);
    // Resetting releases the genomes and, through them, their 3 x 5 = 15 genes.
    m_Pool->Reset();
    EXPECT_TRUE(m_Pool->UntestedGenomes().empty());
    EXPECT_EQ(Recycler::GetRecyclementStack<Genome>().size(), 3u);
    EXPECT_EQ(Recycler::GetRecyclementStack<CharGene>().size(), 15u);
    // The seed takes five of the 15 released genes, so the count of genes ever created does not
    // rise.
    const Ptr<Genome> seed = m_Pool->GenerateFirstSeed<CharGene>(5);
    ASSERT_TRUE(seed);
    EXPECT_EQ(m_Pool->BestGenome(), seed);
    EXPECT_EQ(Recycler::CreatedCount<CharGene>(), 15); // the pool's genes were reused

    // Genomes without genes are refused and stop the filling.
    m_Pool->Reset();
    // Three genomes are asked for but the error appears once, since the first refusal ends the
    // filling.
    m_Pool->GenerateRandomPool<CharGene>(3, 0);
    EXPECT_TRUE(m_Pool->UntestedGenomes().empty());
    EXPECT_EQ(m_Log.Count("Error - GenomePool.GenerateRandomPool() failed - GeneCount == 0"), 1);
    // The third genome comes back without genes: the two before it stay in the pool, and the
    // delegate is not called for the remaining two.
    int calls = 0;
    m_Pool->GenerateRandomPool(5, GenomePool::GenerateRandomGenomeDlg(
                                      [&calls](Ptr<Genome>& genome)
                                      {
                                          if (++calls < 3) genome->AddGene(CharGene::FromValue(u'x'));
                                      }));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(m_Pool->UntestedGenomes().size(), 2u);
    EXPECT_EQ(m_Log.Count("GeneCount == 0"), 2);
}

TEST_F(GenomePoolTest, MatchesDrawParentsFromTheBestList)
{
    // With nothing to draw from, the caller still gets a list it can use, only an empty one.
    auto none = m_Pool->FindMatches(*m_Conf);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(m_Log.Contains("Error - GenomePool.FindMatches() failed - no genomes to mix, think of runing a first "
                               "simulation  to get new basis"));

    const std::u16string texts[] = {u"aaaa", u"bbbb", u"cccc", u"dddd", u"eeee"};
    // Scores fall from 5 to 1, so the position of each text in the best list equals its index
    // here: aaaa at 0, eeee at 4.
    for (int i = 0; i < 5; ++i)
        File(texts[i], static_cast<float>(5 - i));
    ASSERT_EQ(m_Pool->BestCount(), 5);

    // Draws a full set of matches from the given range of positions, and returns the parents that
    // occurred and the numbers of parents per match. Sets are enough, since the question is what
    // can be drawn and not how often.
    auto parentsOf = [&](int minRange, int maxRange)
    {
        m_Conf->SetMinMatchRange(minRange);
        m_Conf->SetMaxMatchRange(maxRange);
        std::set<std::u16string> parents;
        std::set<size_t> counts;
        auto matches = m_Pool->FindMatches(*m_Conf);
        EXPECT_EQ(matches->size(), 200u);
        for (const auto& match : *matches)
        {
            counts.insert(match->Genomes().size());
            for (const Genome* parent : match->Genomes())
                parents.insert(TextOf(*parent));
        }
        // The texts have been copied by now, so the matches can be released; the next call draws
        // its matches from the same stack.
        Recycler::ReturnListQB<Match>(matches, true, true);
        return std::make_pair(parents, counts);
    };
    // This must precede the calls, because the helper changes only the range. 200 matches make it
    // practically certain that each possible parent and count turns up.
    m_Conf->SetMatchCount(200);
    const auto [all, counts] = parentsOf(0, 20);
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4})); // GenomePerMatch 5 is an exclusive bound
    // The upper bound is exclusive: positions 2 and 3.
    EXPECT_EQ(parentsOf(2, 4).first, (std::set<std::u16string>{u"cccc", u"dddd"}));
    EXPECT_EQ(parentsOf(10, 20).first, (std::set<std::u16string>{u"eeee"})); // the last position at least
    EXPECT_EQ(parentsOf(-3, 1).first, (std::set<std::u16string>{u"aaaa"}));  // never before the first
    // Four rounds of 200 matches left only 200 objects behind, so each round reused those of the
    // one before.
    EXPECT_EQ(Recycler::GetRecyclementStack<Match>().size(), 200u);
}

TEST_F(GenomePoolTest, MixTakesEachGeneFromARandomParent)
{
    auto longer = GenomeOf(u"abcd", 1);
    // The parents have different generations to show which one counts: the child gets the higher
    // plus one, 5 + 1 = 6.
    longer->SetGeneration(2);
    auto shorter = GenomeOf(u"AB", 1);
    shorter->SetGeneration(5);
    auto match = Recycler::Create<Match>();
    match->AddGenome(longer);
    match->AddGenome(shorter);
    // Without mutation every character of a child must come from a parent, which the checks below
    // depend on.
    m_Conf->SetMutationRate(0.0f);
    std::set<size_t> lengths;
    // Positions 2 and 3 are each drawn separately, so fifty children are plenty to meet all the
    // lengths.
    for (int i = 0; i < 50; ++i)
    {
        auto child = match->Mix(*m_Conf);
        EXPECT_EQ(child->Generation(), 6);
        const std::u16string text = TextOf(*child);
        lengths.insert(text.size());
        // Positions 0 and 1 from either parent, then what the long parent had at 2 and 3 (a position left out
        // moves the next gene forward).
        ASSERT_GE(text.size(), 2u);
        EXPECT_TRUE(text[0] == u'a' || text[0] == u'A');
        EXPECT_TRUE(text[1] == u'b' || text[1] == u'B');
        // For example, a draw that misses at 2 and hits at 3 gives the tail d.
        const std::u16string tail = text.substr(2);
        EXPECT_TRUE(tail.empty() || tail == u"c" || tail == u"d" || tail == u"cd");
        for (const auto& gene : child->Genes()) // duplicates, not the parents' genes
        {
            // The lists hold pointers, so this compares identity and not the character. A shared
            // gene would be released twice, once with the parent and once with the child.
            EXPECT_EQ(std::find(longer->Genes().begin(), longer->Genes().end(), gene), longer->Genes().end());
            EXPECT_EQ(std::find(shorter->Genes().begin(), shorter->Genes().end(), gene), shorter->Genes().end());
        }
    }
    // A draw that falls on the short parent leaves the position out: children of 2 to 4 genes.
    EXPECT_EQ(lengths, (std::set<size_t>{2, 3, 4}));

    // Releasing a match empties its list of parents but must not release the parents themselves.
    Recycler::ReturnQB(match);
    EXPECT_TRUE(match->Genomes().empty());
    EXPECT_EQ(longer->Genes().size(), 4u); // the parents belong to the pool
}

TEST_F(GenomePoolTest, GenerationOfTwoThousandChildren)
{
    File(u"aaaa", 3);
    File(u"bbbb", 2);
    // Two parents are enough for all twenty matches, as a genome can be drawn for several of them.
    m_Pool->GenerateProsterity(*m_Conf);
    EXPECT_EQ(m_Pool->UntestedGenomes().size(), 2000u); // 20 matches of 100 children
    // The matches and the lists are needed only during breeding, so all of them are back in their
    // stacks afterwards.
    EXPECT_EQ(Recycler::GetRecyclementStack<Match>().size(), 20u);
    EXPECT_EQ(Recycler::GetRecyclementStack<GenomePool::MatchList>().size(), 1u);
    EXPECT_EQ(Recycler::GetRecyclementStack<GenomePool::GenomeList>().size(), 2u); // one match's, and all of them
    for (const auto& child : m_Pool->UntestedGenomes())
        ASSERT_EQ(child->Generation(), 1);

    // Fewer than one child per match is raised to one.
    m_Conf->SetChildPerMatch(0);
    m_Pool->GenerateProsterity(*m_Conf);
    // The new children are added to the untested ones already there: 2000 + 20 x 1.
    EXPECT_EQ(m_Pool->UntestedGenomes().size(), 2020u);
    // The raised value is written back to the settings, not just used for this call.
    EXPECT_EQ(m_Conf->ChildPerMatch(), 1);
    EXPECT_TRUE(m_Log.Contains("Warning - Match.GenerateProsterity() failed - ChildPerMatch: 0"));
    // The second generation reused the pooled matches and lists.
    EXPECT_EQ(Recycler::CreatedCount<Match>(), 20);
}

} // namespace
