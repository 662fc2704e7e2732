#pragma once
// SimConf: the settings of a genetic simulation (pool sizes, breeding and diversity rules), with a debug panel of
// sliders on the debug GUI grid.

#include "engine/base/Ptr.h"
#include "framework/core/QBObject.h"

#include <string_view>

namespace QBTools::ZivuvOZ
{

class GenomePool;

class SimConf : public QBObject
{
public:
    // The settings panel on the debug GUI grid (5 x 24 cells, the previous grid restored afterwards): sliders for the
    // breeding settings and the children per generation. Call it from an immediate-mode GUI hook. `pool` is not used.
    void DebugGui(const Engine::Ptr<GenomePool>& pool);
    // A labelled slider in three cells of a column: the label at (column, row), the value below it, the slider below
    // that. Returns the (stored) new value.
    static int Slider(std::string_view label, int& value, int minValue, int maxValue, int column, int row);
    static float Slider(std::string_view label, float& value, float minValue, float maxValue, int column, int row);

    // Random genomes at the start.
    int StartPoolSize() const { return m_StartPoolSize; }
    void SetStartPoolSize(int value) { m_StartPoolSize = value; }
    // Most genomes kept in the best list (0 or less: no limit).
    int BestPoolSize() const { return m_BestPoolSize; }
    void SetBestPoolSize(int value) { m_BestPoolSize = value; }
    // Agents of an agent-based simulator, and how many of them are shown.
    int AgentCount() const { return m_AgentCount; }
    void SetAgentCount(int value) { m_AgentCount = value; }
    int VisibleAgentCount() const { return m_VisibleAgentCount; }
    void SetVisibleAgentCount(int value) { m_VisibleAgentCount = value; }
    // Evaluations a genome of interest needs, from iteration 1 on, before it is filed among the best.
    int NeededEvaluationCount() const { return m_NeededEvaluationCount; }
    void SetNeededEvaluationCount(int value) { m_NeededEvaluationCount = value; }
    // Exclusive upper bound of the parents drawn per match.
    int GenomePerMatch() const { return m_GenomePerMatch; }
    void SetGenomePerMatch(int value) { m_GenomePerMatch = value; }
    int MatchCount() const { return m_MatchCount; }
    void SetMatchCount(int value) { m_MatchCount = value; }
    int ChildPerMatch() const { return m_ChildPerMatch; }
    void SetChildPerMatch(int value) { m_ChildPerMatch = value; }
    // The best-list positions parents are drawn from: [MinMatchRange, MaxMatchRange).
    int MinMatchRange() const { return m_MinMatchRange; }
    void SetMinMatchRange(int value) { m_MinMatchRange = value; }
    int MaxMatchRange() const { return m_MaxMatchRange; }
    void SetMaxMatchRange(int value) { m_MaxMatchRange = value; }
    // Chance that a passed gene is replaced by a random one.
    float MutationRate() const { return m_MutationRate; }
    void SetMutationRate(float value) { m_MutationRate = value; }
    // Smallest difference (Genome::Dif) between a new best genome and every better one.
    float ResearchAxisDif() const { return m_ResearchAxisDif; }
    void SetResearchAxisDif(float value) { m_ResearchAxisDif = value; }

private:
    int m_StartPoolSize = 2000;
    int m_BestPoolSize = 20;
    int m_AgentCount = 1500;
    int m_VisibleAgentCount = 12;
    int m_NeededEvaluationCount = 5;
    int m_GenomePerMatch = 5;
    int m_MatchCount = 20;
    int m_ChildPerMatch = 100;
    int m_MinMatchRange = 0;
    int m_MaxMatchRange = 20;
    float m_MutationRate = 0.02f;
    float m_ResearchAxisDif = 0.1f;
};

} // namespace QBTools::ZivuvOZ
