/*
 * Checks single genomes and genes: how the distance between two is computed, how they turn into
 * text, what recycling clears, and how a genome and its agent are linked. Genome and agent point
 * at each other, and AttachAgent has to keep both sides in step; a recording agent makes its half
 * of the link visible. Recycling ends that link too and passes the genes on to their own stack, so
 * a reused genome starts blank.
 */
#include "framework/toolkits/genetic/Genome.h"

#include "engine/runtime/Console.h"
#include "framework/core/Recycler.h"
#include "framework/toolkits/genetic/CharGene.h"
#include "framework/toolkits/genetic/FloatingGene.h"
#include "tests/framework/toolkits/genetic/GenomeText.h"
#include "tests/support/TestEnvironment.h"

using namespace QBTools;
using namespace QBTools::ZivuvOZ;
using Engine::Ptr;
using QuorvaneTest::GenomeOf;

namespace
{

using GenomeTest = QuorvaneTest::TestEnvironment;

// Records what the toolkit does to it.
class FakeAgent : public IGenomeAgent
{
public:
    Ptr<Genome> AttachedGenome() const override { return m_Genome; }
    void SetAttachedGenome(const Ptr<Genome>& genome) override { m_Genome = genome; }
    bool IsDead() const override { return false; }
    void EvaluateGenome() override {}
    void MarkProps() override {}
    // Counts the calls, because attaching is expected to reset the agent exactly once.
    void ResetProps() override { ++resets; }
    void SetVisible(bool) override {}
    void Activate(bool) override {}
    void ActivateRecorderMode(bool) override {}
    void ApplyNextInput() override {}

    int resets = 0;

private:
    Ptr<Genome> m_Genome;
};

TEST_F(GenomeTest, DifTable)
{
    // Two texts and their distance, which is the share of differing genes in the common part plus
    // the share of the longer text that has no counterpart.
    struct Case
    {
        std::u16string a, b;
        float expected;
    };
    // The row abd against abcdef, traced: one of the three common genes differs, 1/3, and the
    // shorter covers 3 of 6, which adds 1 - 3/6 = 0.5.
    const Case cases[] = {
        {u"abc", u"abd", 1.0f / 3.0f},
        {u"abc", u"ab", 1.0f / 3.0f}, // 0 for the common part, 1 - 2/3 for the rest
        {u"abc", u"abc", 0.0f},
        {u"abc", u"xyz", 1.0f},
        {u"abcd", u"ab", 0.5f},
        {u"abd", u"abcdef", 1.0f / 3.0f + 0.5f},
        {u"", u"", 1.0f},
        {u"abc", u"", 1.0f},    // nothing compared
        {u"xbcd", u"ab", 1.0f}, // 0.5 + 0.5
    };
    for (const Case& c : cases)
    {
        const auto a = GenomeOf(c.a);
        const auto b = GenomeOf(c.b);
        EXPECT_NEAR(a->Dif(b), c.expected, 1e-6f)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
        // The distance must not depend on which genome is asked, also when the lengths differ.
        EXPECT_NEAR(b->Dif(a), c.expected, 1e-6f);
    }

    // Only the leading verified genes count: the larger count of the two, within the shorter genome.
    auto a = GenomeOf(u"abc");
    auto b = GenomeOf(u"abd");
    a->SetVerifiedGenes(1);
    b->SetVerifiedGenes(2);
    // The larger count is 2, so only a and b are compared and the differing third gene is ignored.
    EXPECT_EQ(a->Dif(b), 0.0f);
    b->SetVerifiedGenes(0);
    a->SetVerifiedGenes(0);
    // With no verified genes nothing is compared, which counts as entirely different and not as
    // equal.
    EXPECT_EQ(a->Dif(b), 1.0f);
}

TEST_F(GenomeTest, GeneDifferencesAndTexts)
{
    auto one = Recycler::Create<FloatingGene>();
    auto two = Recycler::Create<FloatingGene>();
    one->SetValue(0.25f);
    two->SetValue(0.75f);
    EXPECT_FLOAT_EQ(one->Dif(two), 0.5f);
    // Genes of different types have no common scale, so they are as far apart as possible; a null
    // gene is treated likewise.
    EXPECT_EQ(one->Dif(CharGene::FromValue(u'a')), 1.0f);
    EXPECT_EQ(CharGene::FromValue(u'a')->Dif(one), 1.0f);
    EXPECT_EQ(CharGene::FromValue(u'a')->Dif(nullptr), 1.0f);
    EXPECT_EQ(one->ToString(), "0.25");

    // Characters beyond ASCII keep one unit each in the genome's text.
    auto genome = GenomeOf(u"T\u00e9\u00fe");
    // The text comes out as UTF-8: one byte for T and two for each of the other characters.
    EXPECT_EQ(genome->ToString(), "T\xc3\xa9\xc3\xbe");
    EXPECT_EQ(QuorvaneTest::TextOf(*genome), u"T\u00e9\u00fe");

    // Random characters stay within [0, 255).
    for (int i = 0; i < 300; ++i)
    {
        auto gene = Recycler::Create<CharGene>();
        gene->Randomize();
        EXPECT_LT(gene->Value(), 255);
    }
}

TEST_F(GenomeTest, RecycleGivesTheGenesBackAndDetachesTheAgent)
{
    auto genome = GenomeOf(u"abcd", 7.0f);
    genome->SetMinScore(3.0f);
    genome->SetGeneration(4);
    genome->SetEvaluationStep(2);
    auto agent = std::make_shared<FakeAgent>();
    genome->AttachAgent(Ptr<IGenomeAgent>(agent));
    EXPECT_EQ(agent->AttachedGenome(), genome);
    EXPECT_EQ(agent->resets, 1);

    // The local pointer still refers to the genome after its return, which lets the test read the
    // cleared state.
    Recycler::ReturnQB(genome);
    EXPECT_TRUE(genome->Genes().empty());
    EXPECT_EQ(genome->VerifiedGenes(), 0);
    EXPECT_EQ(genome->Score(), -1.0f);
    EXPECT_EQ(genome->MinScore(), -1.0f);
    EXPECT_EQ(genome->Generation(), 0);
    EXPECT_EQ(genome->EvaluationStep(), 0);
    EXPECT_FALSE(genome->Agent());
    EXPECT_FALSE(agent->AttachedGenome());
    EXPECT_EQ(Recycler::GetRecyclementStack<CharGene>().size(), 4u);
    EXPECT_EQ(Recycler::GetRecyclementStack<Genome>().size(), 1u);

    // The score starts from the cleared -1: 2 replaces it, and the lower -5 is then ignored.
    genome->MaximizeScore(2.0f);
    genome->MaximizeScore(-5.0f);
    EXPECT_EQ(genome->Score(), 2.0f);
}

TEST_F(GenomeTest, AttachAgentChecks)
{
    auto first = GenomeOf(u"a");
    auto second = GenomeOf(u"b");
    auto agent = std::make_shared<FakeAgent>();
    first->AttachAgent(Ptr<IGenomeAgent>(agent));
    EXPECT_TRUE(m_Log.Errors().empty());

    // An agent that already has a genome: reported, attached all the same.
    const int breaks = Engine::Console::BreakCount();
    // From here the link is lopsided: both genomes hold the agent, while the agent knows only the
    // second.
    second->AttachAgent(Ptr<IGenomeAgent>(agent));
    EXPECT_TRUE(m_Log.Contains("Error - Genome.AttachAgent() semi failed() - New agent already has an owner"));
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 1);
    EXPECT_EQ(agent->AttachedGenome(), second);

    // The first genome's agent no longer knows it: reported when it moves on.
    first->AttachAgent(nullptr);
    EXPECT_TRUE(m_Log.Contains("Error - Genome.AttachAgent() semi failed() - Attached agent is not concious of "
                               "previous attachment - null: False"));
    EXPECT_FALSE(agent->AttachedGenome()); // its genome is cleared in any case
    EXPECT_FALSE(first->Agent());
    EXPECT_EQ(second->Agent().Get(), agent.get());
    // The call on the first genome wiped the agent's link, so this time the agent has no genome at
    // all and the log says True.
    second->AttachAgent(nullptr);
    EXPECT_TRUE(m_Log.Contains("previous attachment - null: True"));
}

} // namespace
