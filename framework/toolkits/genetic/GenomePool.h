#pragma once
// GenomePool: the genomes of a genetic search. The best list keeps the scored genomes best first, each differing
// from every better one by at least ResearchAxisDif; the untested list holds the genomes still to be scored.
// Breeding draws matches of best genomes and appends their children to the untested list. Genomes leave both lists
// back to the Recycler's pool.

#include "engine/base/Delegate.h"
#include "framework/core/QBObject.h"
#include "framework/core/Recycler.h"
#include "framework/toolkits/genetic/Genome.h"
#include "framework/toolkits/genetic/Match.h"
#include "framework/toolkits/genetic/SimConf.h"

#include <vector>

namespace QBTools::ZivuvOZ
{

class GenomePool : public QBObject
{
public:
    // Fills a pooled genome with genes.
    using GenerateRandomGenomeDlg = Engine::Delegate<void(Engine::Ptr<Genome>&)>;
    using GenomeList = Recycler::List<Genome>;
    using MatchList = Recycler::List<Match>;

    // A pooled genome of `genomeSize` randomised genes of type T.
    template <class T>
    Engine::Ptr<Genome> GenerateRandomGenome(int genomeSize);
    // A random genome placed straight into the best list of an empty pool; none, with an "Error" line, when either
    // list holds genomes.
    template <class T>
    Engine::Ptr<Genome> GenerateFirstSeed(int genomeSize);
    // Appends `genomeCount` random genomes to the untested list. A genome without genes (a size of 0 or less) is
    // refused with an "Error" line and stops the filling.
    template <class T>
    void GenerateRandomPool(int genomeCount, int genomeSize);
    // The same, each genome filled by `fill`.
    void GenerateRandomPool(int genomeCount, const GenerateRandomGenomeDlg& fill);

    // MatchCount matches of 1 to GenomePerMatch - 1 parents drawn from the best-list positions [MinMatchRange,
    // MaxMatchRange) (within the list); empty, with an "Error" line, while the best list is empty. A pooled list
    // of pooled matches.
    virtual Engine::Ptr<MatchList> FindMatches(SimConf& simConf);
    // The children of every match, in a pooled list.
    Engine::Ptr<GenomeList> GenerateProsterity(const MatchList& matches, SimConf& simConf);
    // Breeds the next generation into the untested list.
    void GenerateProsterity(SimConf& simConf);
    // Files every genome that was untested when the call began (see InsertGenome); those leave the untested list,
    // except the ones sent back for another evaluation. A genome without score is logged and dropped.
    void EndGenomesTest(SimConf& simConf);
    // Takes one scored genome out of the untested list and files it; a genome without score is logged and stays.
    void EndGenomeTest(const Engine::Ptr<Genome>& genome, SimConf& simConf);
    // Files a tested genome: too low for the best list, or too close to a better genome, it goes back to the pool;
    // a genome still short of its evaluations goes back to the untested list; otherwise it takes its place and the
    // worse genomes too close to it go back to the pool. The best list is then cut to BestPoolSize.
    void InsertGenome(const Engine::Ptr<Genome>& genome, SimConf& simConf);
    // Differs by at least ResearchAxisDif from every genome before `idx`.
    bool VerifyBranchInterest(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf) const;
    // Gives back every genome from `idx` on that is within ResearchAxisDif of `genome`.
    void PruneLowerGenomes(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf);
    // Gives back the genome at `idx` of the best list; false when there is none.
    bool RemoveGenomeAtIndex(int idx);
    // The place after the last best genome whose score is not below the genome's minimum score (0 when all are
    // lower).
    int FindSortedSpot(const Engine::Ptr<Genome>& genome) const { return FindSortedSpotByRaw(genome); }
    int FindSortedSpotByRaw(const Engine::Ptr<Genome>& genome) const;

    // Gives every genome of both lists back.
    void Reset() override;

    Engine::Ptr<Genome> BestGenome() const { return m_SortedGenomes.empty() ? nullptr : m_SortedGenomes.front(); }
    Engine::Ptr<Genome> LastBestGenome() const { return m_SortedGenomes.empty() ? nullptr : m_SortedGenomes.back(); }
    int BestCount() const { return static_cast<int>(m_SortedGenomes.size()); }
    // The lists (transient).
    const std::vector<Engine::Ptr<Genome>>& SortedGenomes() const { return m_SortedGenomes; }
    const std::vector<Engine::Ptr<Genome>>& UntestedGenomes() const { return m_UntestedGenomes; }

private:
    // Appends a filled genome to the untested list; gives an empty one back with an "Error" line and answers false.
    bool AddUntested(const Engine::Ptr<Genome>& genome);

    std::vector<Engine::Ptr<Genome>> m_SortedGenomes;
    std::vector<Engine::Ptr<Genome>> m_UntestedGenomes;
};

template <class T>
Engine::Ptr<Genome> GenomePool::GenerateRandomGenome(int genomeSize)
{
    Engine::Ptr<Genome> genome = Recycler::Create<Genome>();
    for (int i = 0; i < genomeSize; ++i)
    {
        Engine::Ptr<T> gene = Recycler::Create<T>();
        gene->Randomize();
        genome->AddGene(gene);
    }
    return genome;
}

template <class T>
Engine::Ptr<Genome> GenomePool::GenerateFirstSeed(int genomeSize)
{
    if (!m_SortedGenomes.empty() || !m_UntestedGenomes.empty())
    {
        QBLog::Log("Error", "GenomePool.GenerateFirstSeed() failed - pool are not empty");
        return nullptr;
    }
    Engine::Ptr<Genome> genome = GenerateRandomGenome<T>(genomeSize);
    m_SortedGenomes.push_back(genome);
    return genome;
}

template <class T>
void GenomePool::GenerateRandomPool(int genomeCount, int genomeSize)
{
    for (int i = 0; i < genomeCount; ++i)
        if (!AddUntested(GenerateRandomGenome<T>(genomeSize))) return;
}

} // namespace QBTools::ZivuvOZ
