/*
 * Runs the search as a loop over fixed steps. InitiateSimulation fills the pool and turns
 * iterating on; FixedStepUpdate then calls the subclass's SolveIteration until it answers true.
 * SolveThemAll is the shared body of an iteration: score, file, breed.
 */
#include "framework/toolkits/genetic/GenomeSimulator.h"

namespace QBTools::ZivuvOZ
{

void GenomeSimulator::Initialize()
{
    QBObject::Initialize();
    CreateSimConf();
    // Runs after CreateSimConf because an override may write to m_SimConf.
    ConfigureSimConf();
    CreatePool();
}

void GenomeSimulator::CreateSimConf()
{
    m_SimConf = AddQBComponent<ZivuvOZ::SimConf>(true);
}

void GenomeSimulator::CreatePool()
{
    m_GenomePool = AddQBComponent<GenomePool>(true);
}

void GenomeSimulator::Reset()
{
    QBObject::Reset();
    m_IterationCount = 0;
    m_Iterate = false;
}

void GenomeSimulator::FixedStepUpdate()
{
    QBObject::FixedStepUpdate();
    if (m_GenomePool && m_Iterate && SolveIteration()) m_Iterate = false;
}

void GenomeSimulator::InitiateSimulation()
{
    if (!m_GenomePool) return;
    GenerateRandomPool(m_SimConf ? m_SimConf->StartPoolSize() : 0, false);
    OnInitiateSimulation();
    m_Iterate = true;
}

bool GenomeSimulator::SolveThemAll()
{
    if (!m_GenomePool || !m_SimConf) return false;
    bool solved = false;
    // Genomes an evaluation adds to the list wait for the next iteration.
    const std::vector<Engine::Ptr<Genome>>& untested = m_GenomePool->UntestedGenomes();
    const size_t count = untested.size();
    for (size_t i = 0; i < count; ++i)
    {
        // A pointer copy, so an evaluation that grows the list cannot leave it dangling.
        const Engine::Ptr<Genome> genome = untested[i];
        genome->SetIteration(m_IterationCount);
        // Every genome is scored, also after one solved the problem.
        solved = EvaluateGenome(genome) || solved;
    }
    // Filing comes before breeding, so new genomes can become parents and unscored children are
    // not filed.
    m_GenomePool->EndGenomesTest(*m_SimConf);
    if (!solved)
    {
        m_GenomePool->GenerateProsterity(*m_SimConf);
        ++m_IterationCount;
    }
    return solved;
}

} // namespace QBTools::ZivuvOZ
