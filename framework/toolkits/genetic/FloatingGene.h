#pragma once
// FloatingGene: a gene holding one float, drawn in [0, 1].

#include "framework/toolkits/genetic/Gene.h"

namespace QBTools::ZivuvOZ
{

class FloatingGene : public Gene
{
public:
    void Randomize() override;
    Engine::Ptr<Gene> Duplicate() const override;
    Engine::Ptr<Gene> Mutate() const override;
    void ReturnToRecycler() override;
    // The absolute difference of the values for a FloatingGene, else 1.
    float Dif(const Engine::Ptr<Gene>& other) const override;
    // The value's invariant text.
    std::string ToString() const override;

    float Value() const { return m_Value; }
    void SetValue(float value) { m_Value = value; }

private:
    float m_Value = 0.0f;
};

} // namespace QBTools::ZivuvOZ
