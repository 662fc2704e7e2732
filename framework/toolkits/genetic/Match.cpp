/*
 * Breeds children from the parents GenomePool has drawn. For each child, Mix walks the gene
 * positions of the longest parent, and PushGene adds a copy or a mutation of one parent's gene.
 * Parents are only read, through plain pointers that do not keep them alive.
 */
#include "framework/toolkits/genetic/Match.h"

#include "engine/runtime/Random.h"

#include <algorithm>
#include <string>

namespace QBTools::ZivuvOZ
{

void Match::AddGenome(const Engine::Ptr<Genome>& genome)
{
    if (genome) m_Genomes.push_back(genome.Get());
}

Engine::Ptr<Recycler::List<Genome>> Match::GenerateProsterity(SimConf& simConf)
{
    if (simConf.ChildPerMatch() < 1)
    {
        QBLog::Log("Warning",
                   "Match.GenerateProsterity() failed - ChildPerMatch: " + std::to_string(simConf.ChildPerMatch()));
        // Written back to the shared settings, so later matches breed one child without repeating
        // the warning.
        simConf.SetChildPerMatch(1);
    }
    Engine::Ptr<Recycler::List<Genome>> children = Recycler::Create<Recycler::List<Genome>>();
    for (int i = 0; i < simConf.ChildPerMatch(); ++i)
        children->push_back(Mix(simConf));
    return children;
}

Engine::Ptr<Genome> Match::Mix(const SimConf& simConf)
{
    int geneCount = 0;
    int generation = 0;
    GetMaxFromGenomes(geneCount, generation);
    Engine::Ptr<Genome> child = Recycler::Create<Genome>();
    // Parents of generations 3 and 5 give a child of generation 6.
    child->SetGeneration(generation + 1);
    for (int i = 0; i < geneCount; ++i)
        PushGene(child, i, simConf);
    return child;
}

void Match::PushGene(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf)
{
    const Gene* gene = SelectGene(idx);
    if (!gene) return;
    const bool mutate = Engine::Random::Range(0.0f, 1.0f) < simConf.MutationRate();
    genome->AddGene(mutate ? gene->Mutate() : gene->Duplicate());
}

Gene* Match::SelectGene(int idx)
{
    m_Genes.clear();
    for (const Genome* parent : m_Genomes)
        if (idx >= 0 && static_cast<size_t>(idx) < parent->Genes().size())
            m_Genes.push_back(parent->Genes()[static_cast<size_t>(idx)].Get());
    // The draw covers all parents, including those too short: with 5 and 3 genes, index 4 has one
    // candidate, and drawing 1 yields no gene, which leaves the child shorter.
    const int drawn = Engine::Random::Range(0, static_cast<int>(m_Genomes.size()));
    return drawn >= 0 && static_cast<size_t>(drawn) < m_Genes.size() ? m_Genes[static_cast<size_t>(drawn)] : nullptr;
}

void Match::GetMaxFromGenomes(int& geneCount, int& generation) const
{
    geneCount = 0;
    generation = 0;
    for (const Genome* parent : m_Genomes)
    {
        geneCount = std::max(geneCount, static_cast<int>(parent->Genes().size()));
        generation = std::max(generation, parent->Generation());
    }
}

void Match::Recycle()
{
    QBObject::Recycle();
    // The parents are forgotten, not given back, as the best list still holds them.
    m_Genomes.clear();
    m_Genes.clear();
}

} // namespace QBTools::ZivuvOZ
