#pragma once
// Genome: a list of genes with its score, the generation it was bred in, the iteration that last evaluated it and an
// optional agent acting it out. Genomes and their genes come from the Recycler's pools; a recycled genome gives its
// genes back.

#include "framework/core/QBObject.h"
#include "framework/toolkits/genetic/Gene.h"
#include "framework/toolkits/genetic/IGenomeAgent.h"

#include <string>
#include <vector>

namespace QBTools::ZivuvOZ
{

class Genome : public QBObject
{
public:
    Genome();

    // Appends the gene (the genome owns it from now on); it counts as verified.
    void AddGene(const Engine::Ptr<Gene>& gene);
    // Links the genome and `agent` both ways (none detaches), unlinking the previous agent; a new agent that already
    // has a genome, or a previous agent that lost track of this one, is reported as an "Error" and a debugger break.
    // The new agent's ResetProps runs.
    void AttachAgent(const Engine::Ptr<IGenomeAgent>& agent);
    // Keeps the larger of the score and `newScore`.
    void MaximizeScore(float newScore);
    // How different `other` is, in [0, 1]: the mean gene difference over the leading verified genes both have, plus
    // the share of genes the shorter genome lacks; 1 when no gene is compared.
    float Dif(const Engine::Ptr<Genome>& other) const;
    // The genes' texts joined (UTF-8).
    std::string ToString() const override;
    // The genes' texts joined in UTF-16 units, appended to `text`.
    void AppendText(std::u16string& text) const;
    // Gives the genes back, detaches the agent; scores -1, no verified gene, generation and evaluation step 0.
    void Recycle() override;

    // The genes (transient).
    const std::vector<Engine::Ptr<Gene>>& Genes() const { return m_Genes; }
    Engine::Ptr<IGenomeAgent> Agent() const { return m_Agent.Lock(); }
    int VerifiedGenes() const { return m_VerifiedGenes; }
    void SetVerifiedGenes(int count) { m_VerifiedGenes = count; }
    // -1 until scored.
    float Score() const { return m_Score; }
    void SetScore(float score) { m_Score = score; }
    // The lowest score over repeated evaluations (-1 before the first).
    float MinScore() const { return m_MinScore; }
    void SetMinScore(float score) { m_MinScore = score; }
    int Generation() const { return m_Generation; }
    void SetGeneration(int generation) { m_Generation = generation; }
    // The iteration that last evaluated this genome.
    int Iteration() const { return m_Iteration; }
    void SetIteration(int iteration) { m_Iteration = iteration; }
    int EvaluationStep() const { return m_EvaluationStep; }
    void SetEvaluationStep(int step) { m_EvaluationStep = step; }
    // Free for simulators.
    float AdditionalScore() const { return m_AdditionalScore; }
    void SetAdditionalScore(float score) { m_AdditionalScore = score; }

private:
    std::vector<Engine::Ptr<Gene>> m_Genes;
    int m_VerifiedGenes = 0;
    float m_Score = -1.0f;
    float m_MinScore = -1.0f;
    int m_Generation = 0;
    int m_Iteration = 0;
    int m_EvaluationStep = 0;
    // Not owned: agents belong to their simulator.
    Engine::WeakPtr<IGenomeAgent> m_Agent;
    float m_AdditionalScore = 0.0f;
};

} // namespace QBTools::ZivuvOZ
