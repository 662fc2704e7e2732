#pragma once
// CharGenomeSimulator: the sample genetic search, evolving strings of CharGene toward c_Target. A genome scores the
// number of its characters in place; it solves the problem when every one is.

#include "framework/toolkits/genetic/GenomeSimulator.h"

#include <string>
#include <string_view>

namespace QBTools::ZivuvOZ
{

class CharGenomeSimulator : public GenomeSimulator
{
public:
    static constexpr std::u16string_view c_Target = u"To Be Or Not To Be.";

    // The number of positions holding the same character; texts of different lengths score 0 (with a "Debug" line).
    static int GetScore(std::u16string_view strA, std::u16string_view strB);

    int GenomeSize() const override { return static_cast<int>(c_Target.size()); }
    // A start pool of 2000 genomes, each filed after one evaluation.
    void ConfigureSimConf() override;
    void GenerateRandomPool(int genomeCount, bool force) override;
    bool EvaluateGenome(const Engine::Ptr<Genome>& genome) override;
    // SolveThemAll, then a console line on the best genome ("Iteration: 3 - Gen: 3 - To Be ...").
    bool SolveIteration() override;

private:
    // The text of the genome being scored, reused from genome to genome.
    std::u16string m_Text;
};

} // namespace QBTools::ZivuvOZ
