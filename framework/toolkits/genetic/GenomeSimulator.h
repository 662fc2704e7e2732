#pragma once
// GenomeSimulator: drives a genetic search. Initialising it adds its settings and its pool as child components;
// InitiateSimulation fills the pool with random genomes and starts iterating, one iteration per fixed step, until a
// genome solves the problem or Reset runs. A subclass says how genomes are made and scored.

#include "framework/core/QBObject.h"
#include "framework/toolkits/genetic/Genome.h"
#include "framework/toolkits/genetic/GenomePool.h"
#include "framework/toolkits/genetic/SimConf.h"

namespace QBTools::ZivuvOZ
{

class GenomeSimulator : public QBObject
{
public:
    // Appends `genomeCount` random genomes to the pool's untested list.
    virtual void GenerateRandomPool(int genomeCount, bool force) = 0;
    // Genes per genome.
    virtual int GenomeSize() const = 0;
    // Adjusts the settings once they exist.
    virtual void ConfigureSimConf() {}
    virtual void OnInitiateSimulation() {}
    // Scores the genome; true when it solves the problem.
    virtual bool EvaluateGenome(const Engine::Ptr<Genome>& genome) = 0;
    // One iteration; true when a genome solved the problem.
    virtual bool SolveIteration() = 0;

    void Initialize() override;
    // Iteration count 0, iterating off.
    void Reset() override;
    void FixedStepUpdate() override;

    // With a pool: StartPoolSize random genomes, OnInitiateSimulation, then iterating on fixed steps.
    void InitiateSimulation();
    // Evaluates every untested genome (each marked with the iteration count), files them, and when none solved the
    // problem breeds the next generation and counts the iteration.
    bool SolveThemAll();
    void CreateSimConf();
    void CreatePool();

    const Engine::Ptr<GenomePool>& Pool() const { return m_GenomePool; }
    const Engine::Ptr<ZivuvOZ::SimConf>& SimConf() const { return m_SimConf; }
    bool Iterate() const { return m_Iterate; }
    int IterationCount() const { return m_IterationCount; }

protected:
    Engine::Ptr<GenomePool> m_GenomePool;
    int m_IterationCount = 0;
    Engine::Ptr<ZivuvOZ::SimConf> m_SimConf;
    bool m_Iterate = false;
};

} // namespace QBTools::ZivuvOZ
