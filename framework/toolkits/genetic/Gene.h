#pragma once
// Gene: one unit of a genome of the genetic search. Genes come from and go back to the Recycler's per-type pools;
// Duplicate and Mutate hand out new pooled genes and leave this one untouched.

#include "framework/core/QBObject.h"

#include <string>

namespace QBTools::ZivuvOZ
{

class Gene : public QBObject
{
public:
    // A random value.
    virtual void Randomize() = 0;
    // A new gene with this gene's value.
    virtual Engine::Ptr<Gene> Duplicate() const = 0;
    // A new gene with a random value (not derived from this one).
    virtual Engine::Ptr<Gene> Mutate() const = 0;
    // Gives this gene back to the pool of its own type. NOTE: the caller's references must be dropped.
    virtual void ReturnToRecycler() = 0;
    // How different `other` is, in [0, 1]; 1 for none or a gene of another kind.
    virtual float Dif(const Engine::Ptr<Gene>& other) const = 0;
    // Appends the gene's text in UTF-16 units (its ToString by default).
    virtual void AppendText(std::u16string& text) const;
};

} // namespace QBTools::ZivuvOZ
