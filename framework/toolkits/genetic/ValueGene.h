#pragma once
// ValueGene<T, V>: the common part of the genes that hold one value of type V, T being the gene class itself. Copies
// and mutations are pooled genes of type T, and a gene goes back to T's pool.

#include "framework/core/Recycler.h"
#include "framework/toolkits/genetic/Gene.h"

namespace QBTools::ZivuvOZ
{

template <class T, class V>
class ValueGene : public Gene
{
public:
    Engine::Ptr<Gene> Duplicate() const override
    {
        Engine::Ptr<T> gene = Recycler::Create<T>();
        gene->m_Value = m_Value;
        return gene;
    }
    Engine::Ptr<Gene> Mutate() const override
    {
        Engine::Ptr<T> gene = Recycler::Create<T>();
        gene->Randomize();
        return gene;
    }
    void ReturnToRecycler() override { Recycler::ReturnQB(Engine::Ptr<T>::FromThis(static_cast<T*>(this))); }

    V Value() const { return m_Value; }

protected:
    // The other gene as a T; null for none or a gene of another kind.
    static const T* SameKind(const Engine::Ptr<Gene>& other) { return dynamic_cast<const T*>(other.Get()); }

    V m_Value{};
};

} // namespace QBTools::ZivuvOZ
