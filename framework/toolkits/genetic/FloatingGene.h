#pragma once
// FloatingGene: a gene holding one float, drawn in [0, 1].

#include "framework/toolkits/genetic/ValueGene.h"

namespace QBTools::ZivuvOZ
{

class FloatingGene : public ValueGene<FloatingGene, float>
{
public:
    void Randomize() override;
    // The absolute difference of the values for a FloatingGene, else 1.
    float Dif(const Engine::Ptr<Gene>& other) const override;
    // The value's invariant text.
    std::string ToString() const override;

    void SetValue(float value) { m_Value = value; }
};

} // namespace QBTools::ZivuvOZ
