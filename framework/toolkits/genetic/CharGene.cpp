/*
 * A gene holding one UTF-16 code unit, taken from the recycler, randomised, compared and printed
 * as UTF-8.
 */
#include "framework/toolkits/genetic/CharGene.h"

#include "engine/base/Text.h"
#include "engine/runtime/Random.h"

namespace QBTools::ZivuvOZ
{

Engine::Ptr<CharGene> CharGene::FromValue(char16_t value)
{
    Engine::Ptr<CharGene> gene = Recycler::Create<CharGene>();
    gene->m_Value = value;
    return gene;
}

void CharGene::Randomize()
{
    m_Value = static_cast<char16_t>(Engine::Random::Range(0, c_ValueCount));
}

// All or nothing: equal values give 0, while different values or a null from SameKind give 1.
float CharGene::Dif(const Engine::Ptr<Gene>& other) const
{
    const CharGene* gene = SameKind(other);
    return gene && gene->m_Value == m_Value ? 0.0f : 1.0f;
}

std::string CharGene::ToString() const
{
    return Engine::Text::Utf16ToUtf8(std::u16string_view(&m_Value, 1));
}

} // namespace QBTools::ZivuvOZ
