/*
 * Moves genomes through one cycle: untested, scored, filed in the best list, then used as parents
 * for new untested ones. The simulator scores the untested genomes between breeding and
 * EndGenomesTest, which passes the scored ones to InsertGenome. That method ranks a genome by its
 * minimum score and rejects near copies of better ones. Matches hold plain pointers to parents in
 * the best list, so that list must not change while they breed.
 */
#include "framework/toolkits/genetic/GenomePool.h"

#include "engine/base/Number.h"
#include "engine/runtime/Random.h"

#include <algorithm>
#include <string>

namespace QBTools::ZivuvOZ
{

bool GenomePool::AddUntested(const Engine::Ptr<Genome>& genome)
{
    if (!genome || genome->Genes().empty())
    {
        QBLog::Log("Error", "GenomePool.GenerateRandomPool() failed - GeneCount == 0");
        Recycler::ReturnQB(genome);
        return false;
    }
    m_UntestedGenomes.push_back(genome);
    return true;
}

void GenomePool::GenerateRandomPool(int genomeCount, const GenerateRandomGenomeDlg& fill)
{
    for (int i = 0; i < genomeCount; ++i)
    {
        Engine::Ptr<Genome> genome = Recycler::Create<Genome>();
        fill(genome);
        if (!AddUntested(genome)) return;
    }
}

Engine::Ptr<GenomePool::MatchList> GenomePool::FindMatches(SimConf& simConf)
{
    Engine::Ptr<MatchList> matches = Recycler::Create<MatchList>();
    const int count = BestCount();
    if (count == 0)
    {
        QBLog::Log("Error", "GenomePool.FindMatches() failed - no genomes to mix, think of runing a first simulation  "
                            "to get new basis");
        return matches;
    }
    // Positions are drawn within the list whatever the settings say.
    const int low = std::clamp(std::min(simConf.MinMatchRange(), count - 1), 0, count - 1);
    // The upper end is exclusive: with 10 best genomes and a range of 0 to 50, positions 0 to 9
    // can be drawn.
    const int high = std::min(simConf.MaxMatchRange(), count);
    for (int m = 0; m < simConf.MatchCount(); ++m)
    {
        Engine::Ptr<Match> match = Recycler::Create<Match>();
        // A GenomePerMatch of 4 gives 1 to 3 parents. Draws are independent, so one genome can be
        // picked twice for a match.
        const int parents = Engine::Random::Range(1, simConf.GenomePerMatch());
        for (int p = 0; p < parents; ++p)
        {
            const int position = std::clamp(Engine::Random::Range(low, high), 0, count - 1);
            match->AddGenome(m_SortedGenomes[static_cast<size_t>(position)]);
        }
        matches->push_back(std::move(match));
    }
    return matches;
}

Engine::Ptr<GenomePool::GenomeList> GenomePool::GenerateProsterity(const MatchList& matches, SimConf& simConf)
{
    Engine::Ptr<GenomeList> children = Recycler::Create<GenomeList>();
    for (const auto& match : matches)
    {
        const Engine::Ptr<GenomeList> matchChildren = match->GenerateProsterity(simConf);
        children->insert(children->end(), matchChildren->begin(), matchChildren->end());
        Recycler::ReturnList<Genome>(matchChildren, false, true);
    }
    return children;
}

void GenomePool::GenerateProsterity(SimConf& simConf)
{
    const Engine::Ptr<MatchList> matches = FindMatches(simConf);
    const Engine::Ptr<GenomeList> children = GenerateProsterity(*matches, simConf);
    m_UntestedGenomes.insert(m_UntestedGenomes.end(), children->begin(), children->end());
    // Given back only after breeding, because recycling a match clears its parents.
    Recycler::ReturnListQB<Match>(matches, true, true);
    Recycler::ReturnList<Genome>(children, false, true);
}

void GenomePool::EndGenomesTest(SimConf& simConf)
{
    const size_t tested = m_UntestedGenomes.size();
    // Filing only appends to the untested list (a genome sent back), so the first `tested` entries stay in place.
    for (size_t i = 0; i < tested; ++i)
    {
        // A copy of the pointer, since filing can append to the list and move its storage.
        const Engine::Ptr<Genome> genome = m_UntestedGenomes[i];
        if (genome->Score() < 0.0f)
        {
            QBLog::Log("Error", "GenomePool.EndGenomeTest() failed - genome.Score is negative - genome.Score: " +
                                    Engine::Number::ToString(genome->Score()));
            Recycler::ReturnQB(genome);
            continue;
        }
        InsertGenome(genome, simConf);
    }
    // With 2000 tested and 3 sent back, the list holds 2003 here and the last 3 remain.
    m_UntestedGenomes.erase(m_UntestedGenomes.begin(), m_UntestedGenomes.begin() + static_cast<std::ptrdiff_t>(tested));
}

void GenomePool::EndGenomeTest(const Engine::Ptr<Genome>& genome, SimConf& simConf)
{
    if (genome->Score() < 0.0f)
    {
        QBLog::Log("Error", "GenomePool.EndGenomeTest() failed - genome.Score is negative - genome.Score: " +
                                Engine::Number::ToString(genome->Score()));
        return;
    }
    // `genome` must not refer to an entry of this list, as the erase would shift another genome
    // into its place. A genome not found here is still filed.
    const auto found = std::find(m_UntestedGenomes.begin(), m_UntestedGenomes.end(), genome);
    if (found != m_UntestedGenomes.end()) m_UntestedGenomes.erase(found);
    InsertGenome(genome, simConf);
}

void GenomePool::InsertGenome(const Engine::Ptr<Genome>& genome, SimConf& simConf)
{
    genome->AttachAgent(nullptr);
    // Ranking uses the worst evaluation: scores of 12 and then 9 give 9. At step 0 there is no
    // earlier minimum to compare with.
    genome->SetMinScore(genome->EvaluationStep() == 0 ? genome->Score()
                                                      : std::min(genome->Score(), genome->MinScore()));
    const int place = FindSortedSpotByRaw(genome);
    const int limit = simConf.BestPoolSize();
    // A BestPoolSize of 0 or less means no limit.
    if (limit > 0 && place >= limit)
        Recycler::ReturnQB(genome);
    else if (!VerifyBranchInterest(genome, place, simConf))
        Recycler::ReturnQB(genome);
    else
    {
        // Genomes evaluated in iteration 0 are filed after one evaluation. Later ones with a
        // NeededEvaluationCount of 3 go back at steps 1 and 2 and are filed at 3.
        if (genome->Iteration() > 0)
        {
            genome->SetEvaluationStep(genome->EvaluationStep() + 1);
            if (genome->EvaluationStep() < simConf.NeededEvaluationCount())
            {
                // Back to unscored, so that EndGenomesTest cannot file the old score again.
                genome->SetScore(-1.0f);
                m_UntestedGenomes.push_back(genome);
                return;
            }
        }
        // Pruning comes before the insert, or the genome could be compared with itself and
        // removed. It touches nothing above `place`, so that index stays valid.
        PruneLowerGenomes(genome, place, simConf);
        m_SortedGenomes.insert(m_SortedGenomes.begin() + place, genome);
    }
    if (limit > 0)
        while (static_cast<int>(m_SortedGenomes.size()) > limit)
        {
            Recycler::ReturnQB(m_SortedGenomes.back());
            m_SortedGenomes.pop_back();
        }
}

bool GenomePool::VerifyBranchInterest(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf) const
{
    const int end = std::min(idx, BestCount());
    // Two 19-character genomes that differ in one character are about 0.053 apart: refused at a
    // ResearchAxisDif of 0.1, while two differences (about 0.105) pass.
    for (int i = 0; i < end; ++i)
        if (genome->Dif(m_SortedGenomes[static_cast<size_t>(i)]) < simConf.ResearchAxisDif()) return false;
    return true;
}

void GenomePool::PruneLowerGenomes(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf)
{
    // After a removal the next genome slides into i, so i advances only when one is kept.
    for (int i = std::max(idx, 0); i < BestCount();)
        if (genome->Dif(m_SortedGenomes[static_cast<size_t>(i)]) < simConf.ResearchAxisDif())
            RemoveGenomeAtIndex(i);
        else
            ++i;
}

bool GenomePool::RemoveGenomeAtIndex(int idx)
{
    if (idx < 0 || idx >= BestCount()) return false;
    const Engine::Ptr<Genome> genome = m_SortedGenomes[static_cast<size_t>(idx)];
    m_SortedGenomes.erase(m_SortedGenomes.begin() + idx);
    Recycler::ReturnQB(genome);
    return true;
}

int GenomePool::FindSortedSpotByRaw(const Engine::Ptr<Genome>& genome) const
{
    // Ties go after the existing ones: scores 9, 7, 7, 4 and a minimum of 7 give place 3.
    for (int i = BestCount() - 1; i >= 0; --i)
        if (!(m_SortedGenomes[static_cast<size_t>(i)]->Score() < genome->MinScore())) return i + 1;
    return 0;
}

void GenomePool::Reset()
{
    QBObject::Reset();
    for (const auto& genome : m_SortedGenomes)
        Recycler::ReturnQB(genome);
    for (const auto& genome : m_UntestedGenomes)
        Recycler::ReturnQB(genome);
    m_SortedGenomes.clear();
    m_UntestedGenomes.clear();
}

} // namespace QBTools::ZivuvOZ
