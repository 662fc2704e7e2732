/*
 * Draws the breeding settings as sliders on the debug GUI grid and stores each moved value
 * straight into the fields. DebugGui passes its members by reference through the two Slider
 * overloads, so a slider drawn later in the same call takes its bounds from values an earlier one
 * has just changed.
 */
#include "framework/toolkits/genetic/SimConf.h"

#include "engine/base/Number.h"
#include "framework/input/GUIHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace QBTools::ZivuvOZ
{

int SimConf::Slider(std::string_view label, int& value, int minValue, int maxValue, int column, int row)
{
    GUIHelper::Box(column, row, label);
    // Drawn before the slider runs, so this cell shows the value from before the current drag
    // step.
    GUIHelper::Box(column, row + 1, std::to_string(value));
    return GUIHelper::Slider(column, row + 2, value, minValue, maxValue);
}

float SimConf::Slider(std::string_view label, float& value, float minValue, float maxValue, int column, int row)
{
    GUIHelper::Box(column, row, label);
    GUIHelper::Box(column, row + 1, Engine::Number::ToString(value));
    return GUIHelper::Slider(column, row + 2, value, minValue, maxValue);
}

void SimConf::DebugGui(const Engine::Ptr<GenomePool>& pool)
{
    (void)pool;
    GUIHelper::SetItemCount(GUIHelper::EItemCount::W05_H24);
    Slider("GenomePerMatch", m_GenomePerMatch, 1, 10, 1, 18);
    Slider("MutationRate", m_MutationRate, 0.0f, 0.5f, 1, 21);
    GUIHelper::Box(2, 17, "FinalChildCount: ");
    Slider("MatchCount", m_MatchCount, 1, 500, 2, 18);
    Slider("ChildPerMatch", m_ChildPerMatch, 1, 1000, 2, 21);
    // Wrapping product: the sliders keep it small, code may not.
    GUIHelper::Box(3, 17,
                   std::to_string(static_cast<int32_t>(static_cast<uint32_t>(m_MatchCount) *
                                                       static_cast<uint32_t>(m_ChildPerMatch))));
    // The two range sliders bound each other. With a minimum of 0 and a best pool of 20, the
    // maximum slider runs from 1 to 20, which keeps the half-open range non-empty; the inner min
    // stops the + 1 from overflowing int.
    Slider("MinMatchRange", m_MinMatchRange, 0, std::min(m_BestPoolSize, m_MaxMatchRange), 3, 18);
    Slider("MaxMatchRange", m_MaxMatchRange, std::min(m_MinMatchRange, std::numeric_limits<int>::max() - 1) + 1,
           m_BestPoolSize, 3, 21);
    Slider("ResearchAxisDif", m_ResearchAxisDif, 0.0f, 1.0f, 4, 18);
    Slider("AgentCount", m_AgentCount, 0, 2000, 4, 21);
    GUIHelper::RevertItemCount();
}

} // namespace QBTools::ZivuvOZ
