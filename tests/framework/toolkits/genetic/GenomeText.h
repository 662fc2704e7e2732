#pragma once
// Genomes of CharGene spelled from a text, for the genetic toolkit tests.

#include "framework/core/Recycler.h"
#include "framework/toolkits/genetic/CharGene.h"
#include "framework/toolkits/genetic/Genome.h"

#include <string>
#include <string_view>

namespace QuorvaneTest
{

inline Engine::Ptr<QBTools::ZivuvOZ::Genome> GenomeOf(std::u16string_view text, float score = -1.0f)
{
    auto genome = QBTools::Recycler::Create<QBTools::ZivuvOZ::Genome>();
    for (char16_t c : text)
        genome->AddGene(QBTools::ZivuvOZ::CharGene::FromValue(c));
    genome->SetScore(score);
    return genome;
}

inline std::u16string TextOf(const QBTools::ZivuvOZ::Genome& genome)
{
    std::u16string text;
    genome.AppendText(text);
    return text;
}

} // namespace QuorvaneTest
