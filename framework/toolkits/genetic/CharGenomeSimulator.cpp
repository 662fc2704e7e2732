/*
 * Scores genomes by comparing their text with a fixed target, position by position, and reports
 * the best one after each iteration. The inherited SolveThemAll calls EvaluateGenome for each
 * untested genome, then files them and breeds through the shared pool. A full score of 19 ends the
 * search.
 */
#include "framework/toolkits/genetic/CharGenomeSimulator.h"

#include "engine/base/Text.h"
#include "engine/runtime/Console.h"
#include "framework/toolkits/genetic/CharGene.h"

namespace QBTools::ZivuvOZ
{

int CharGenomeSimulator::GetScore(std::u16string_view strA, std::u16string_view strB)
{
    if (strA.size() != strB.size())
    {
        // Scoring such a pair high would file a genome of the wrong length as the best.
        QBLog::Log("Debug", "CharGenomeSimulator.GetScore() failed - strA.Length != strB.Length - straA: " +
                                Engine::Text::Utf16ToUtf8(strA) + " - strB; " + Engine::Text::Utf16ToUtf8(strB));
        return 0;
    }
    int score = 0;
    for (size_t i = 0; i < strA.size(); ++i)
        if (strA[i] == strB[i]) ++score;
    return score;
}

void CharGenomeSimulator::ConfigureSimConf()
{
    m_SimConf->SetStartPoolSize(2000);
    m_SimConf->SetNeededEvaluationCount(0);
}

void CharGenomeSimulator::GenerateRandomPool(int genomeCount, bool force)
{
    (void)force;
    m_GenomePool->GenerateRandomPool<CharGene>(genomeCount, GenomeSize());
}

bool CharGenomeSimulator::EvaluateGenome(const Engine::Ptr<Genome>& genome)
{
    // Cleared first, since AppendText only adds: text left from the previous genome would make the
    // lengths differ and the score 0.
    m_Text.clear();
    genome->AppendText(m_Text);
    const int score = GetScore(m_Text, c_Target);
    genome->SetScore(static_cast<float>(score));
    return score == GenomeSize();
}

bool CharGenomeSimulator::SolveIteration()
{
    const bool solved = SolveThemAll();
    // Null while the best list is empty. The genome's own iteration is printed, so the number lags
    // when an older genome is still best.
    if (const Engine::Ptr<Genome> best = m_GenomePool->BestGenome())
        Engine::Console::Log("Iteration: " + std::to_string(best->Iteration()) +
                             " - Gen: " + std::to_string(best->Generation()) + " - " + best->ToString());
    return solved;
}

} // namespace QBTools::ZivuvOZ
