/*
 * Keeps a genome's genes, scores and agent link in step from filling to recycling. Genes are added
 * one by one, compared position by position in Dif and handed back in Recycle. A score of -1 means
 * not yet scored, and GenomePool's EndGenomesTest drops such a genome instead of filing it.
 */
#include "framework/toolkits/genetic/Genome.h"

#include "engine/base/Mathf.h"
#include "engine/base/Text.h"
#include "engine/runtime/Console.h"

#include <algorithm>

namespace QBTools::ZivuvOZ
{

Genome::Genome()
{
    // Avoids regrowing the list for genomes of up to 128 genes.
    m_Genes.reserve(128);
}

void Genome::AddGene(const Engine::Ptr<Gene>& gene)
{
    m_Genes.push_back(gene);
    ++m_VerifiedGenes;
}

void Genome::AttachAgent(const Engine::Ptr<IGenomeAgent>& agent)
{
    const Engine::Ptr<Genome> self = Engine::Ptr<Genome>::FromThis(this);
    // Both reports leave the method running: linking goes on after them.
    if (agent && agent->AttachedGenome())
    {
        QBLog::Log("Error", "Genome.AttachAgent() semi failed() - New agent already has an owner");
        Engine::Console::Break();
    }
    if (const Engine::Ptr<IGenomeAgent> current = m_Agent.Lock())
    {
        const Engine::Ptr<Genome> known = current->AttachedGenome();
        if (known != self)
        {
            QBLog::Log("Error",
                       std::string("Genome.AttachAgent() semi failed() - Attached agent is not concious of previous "
                                   "attachment - null: ") +
                           (known ? "False" : "True"));
            Engine::Console::Break();
        }
        // The old link is cut before the new one is made, so attaching the same agent again still
        // ends linked.
        current->SetAttachedGenome(nullptr);
    }
    m_Agent = agent;
    if (agent)
    {
        agent->SetAttachedGenome(self);
        agent->ResetProps();
    }
}

void Genome::MaximizeScore(float newScore)
{
    m_Score = std::max(m_Score, newScore);
}

float Genome::Dif(const Engine::Ptr<Genome>& other) const
{
    const std::vector<Engine::Ptr<Gene>>& genes = other->m_Genes;
    const size_t shorter = std::min(m_Genes.size(), genes.size());
    const size_t longer = std::max(m_Genes.size(), genes.size());
    const int verified = std::max(m_VerifiedGenes, other->m_VerifiedGenes);
    // Capped by the shorter genome so that index i exists in both lists.
    const size_t compared = verified <= 0 ? 0 : std::min(static_cast<size_t>(verified), shorter);
    if (compared == 0) return 1.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < compared; ++i)
        sum += m_Genes[i].Get()->Dif(genes[i]);
    float dif = sum / static_cast<float>(compared);
    // With 4 and 5 verified genes and a difference sum of 1, the mean is 0.25 and the missing gene
    // adds 0.2, giving 0.45.
    if (shorter != longer) dif += 1.0f - static_cast<float>(shorter) / static_cast<float>(longer);
    return Engine::Mathf::Clamp(dif, 0.0f, 1.0f);
}

std::string Genome::ToString() const
{
    std::string text;
    for (const auto& gene : m_Genes)
        text += gene->ToString();
    return text;
}

void Genome::AppendText(std::u16string& text) const
{
    for (const auto& gene : m_Genes)
        gene.Get()->AppendText(text);
}

void Genome::Recycle()
{
    QBObject::Recycle();
    for (const auto& gene : m_Genes)
        gene->ReturnToRecycler();
    m_Genes.clear();
    m_VerifiedGenes = 0;
    m_Score = -1.0f;
    m_MinScore = -1.0f;
    m_Generation = 0;
    m_EvaluationStep = 0;
    // An agent that has since moved to another genome keeps that link.
    if (const Engine::Ptr<IGenomeAgent> agent = m_Agent.Lock())
        if (agent->AttachedGenome().Get() == this) agent->SetAttachedGenome(nullptr);
    m_Agent.Reset();
}

} // namespace QBTools::ZivuvOZ
