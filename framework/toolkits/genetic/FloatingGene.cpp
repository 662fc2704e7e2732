#include "framework/toolkits/genetic/FloatingGene.h"

#include "engine/base/Mathf.h"
#include "engine/base/Number.h"
#include "engine/runtime/Random.h"
#include "framework/core/Recycler.h"

namespace QBTools::ZivuvOZ
{

void FloatingGene::Randomize()
{
    m_Value = Engine::Random::Range(0.0f, 1.0f);
}

Engine::Ptr<Gene> FloatingGene::Duplicate() const
{
    Engine::Ptr<FloatingGene> gene = Recycler::Create<FloatingGene>();
    gene->m_Value = m_Value;
    return gene;
}

Engine::Ptr<Gene> FloatingGene::Mutate() const
{
    Engine::Ptr<FloatingGene> gene = Recycler::Create<FloatingGene>();
    gene->Randomize();
    return gene;
}

void FloatingGene::ReturnToRecycler()
{
    Recycler::ReturnQB(Engine::Ptr<FloatingGene>::FromThis(this));
}

float FloatingGene::Dif(const Engine::Ptr<Gene>& other) const
{
    const auto* gene = dynamic_cast<const FloatingGene*>(other.Get());
    return gene ? Engine::Mathf::Abs(gene->m_Value - m_Value) : 1.0f;
}

std::string FloatingGene::ToString() const
{
    return Engine::Number::ToString(m_Value);
}

} // namespace QBTools::ZivuvOZ
