/*
 * Implements a gene whose distance to another is the gap between their values.
 */
#include "framework/toolkits/genetic/FloatingGene.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/runtime/Random.h"

namespace QBTools::ZivuvOZ
{

void FloatingGene::Randomize()
{
    m_Value = Engine::Random::Range(0.0f, 1.0f);
}

float FloatingGene::Dif(const Engine::Ptr<Gene>& other) const
{
    const FloatingGene* gene = SameKind(other);
    // Values 0.25 and 0.75 differ by 0.5; null from SameKind counts as 1.
    return gene ? Engine::Mathf::Abs(gene->m_Value - m_Value) : 1.0f;
}

std::string FloatingGene::ToString() const
{
    return Engine::Number::ToString(m_Value);
}

} // namespace QBTools::ZivuvOZ
