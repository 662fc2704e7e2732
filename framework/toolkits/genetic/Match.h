#pragma once
// Match: a few parent genomes of the best list that breed children together. Each child takes, position by
// position, the gene of a random parent (no gene when the draw falls on a parent too short), mutated now and then.
// The parents belong to the pool: a match only refers to them while it breeds.

#include "framework/core/QBObject.h"
#include "framework/core/Recycler.h"
#include "framework/toolkits/genetic/Genome.h"
#include "framework/toolkits/genetic/SimConf.h"

#include <vector>

namespace QBTools::ZivuvOZ
{

class Match : public QBObject
{
public:
    void AddGenome(const Engine::Ptr<Genome>& genome);
    // ChildPerMatch children (at least one: a setting below 1 is logged and set to 1 in the settings), in a pooled
    // list the caller gives back.
    Engine::Ptr<Recycler::List<Genome>> GenerateProsterity(SimConf& simConf);
    // One child: as many positions as the longest parent, one generation above the highest parent.
    Engine::Ptr<Genome> Mix(const SimConf& simConf);
    // Appends to `genome` the duplicate, or the mutation, of the gene selected at `idx`; nothing when none is.
    void PushGene(const Engine::Ptr<Genome>& genome, int idx, const SimConf& simConf);
    // The gene at `idx` of a random parent; null when the drawn parent has no gene there.
    Gene* SelectGene(int idx);
    // The most genes and the highest generation among the parents.
    void GetMaxFromGenomes(int& geneCount, int& generation) const;
    void Recycle() override;

    // The parents (transient).
    const std::vector<Genome*>& Genomes() const { return m_Genomes; }

private:
    std::vector<Genome*> m_Genomes;
    // Scratch list of the candidates of one position.
    std::vector<Gene*> m_Genes;
};

} // namespace QBTools::ZivuvOZ
