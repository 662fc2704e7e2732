#pragma once
// CharGene: a gene holding one UTF-16 character, drawn from 0 to 254.

#include "framework/toolkits/genetic/ValueGene.h"

namespace QBTools::ZivuvOZ
{

class CharGene : public ValueGene<CharGene, char16_t>
{
public:
    // Random characters are drawn from [0, c_ValueCount).
    static constexpr int c_ValueCount = 255;

    // A pooled gene with that character.
    static Engine::Ptr<CharGene> FromValue(char16_t value);

    void Randomize() override;
    // 0 for a CharGene with the same character, else 1.
    float Dif(const Engine::Ptr<Gene>& other) const override;
    void AppendText(std::u16string& text) const override { text += m_Value; }
    // The character (UTF-8).
    std::string ToString() const override;
};

} // namespace QBTools::ZivuvOZ
