#pragma once
// Pair<T1, T2>: a framework object holding two members, handled by reference. Equality compares A then B with each
// member type's own equality (see TupleMembers.h); the hash is hash(A) + HashWidth x hash(B) in wrapping 32-bit
// arithmetic, HashWidth being 65535 at start and kept once per pairing of member types (IntPair shares the one of
// Pair<int, int>). The text form is "(A, B)".
//
// Compare two pairs with `*a == *b` (both present) or Pair::Equals(a, b), which also takes empty references.

#include "framework/core/QBObject.h"
#include "framework/util/TupleMembers.h"

#include <cstdint>
#include <string>

namespace QBTools
{

template <class T1, class T2>
class Pair : public QBObject
{
public:
    Pair() = default;
    Pair(T1 a, T2 b) : m_A(std::move(a)), m_B(std::move(b)) {}
    // Copies both members (a reference member is shared, not cloned).
    Pair(const Pair& other) : QBObject(), m_A(other.m_A), m_B(other.m_B) {}
    Pair& operator=(const Pair&) = delete;

    const T1& A() const { return m_A; }
    void SetA(T1 a) { m_A = std::move(a); }
    const T2& B() const { return m_B; }
    void SetB(T2 b) { m_B = std::move(b); }

    // Multiplier of the second member's hash, shared by every pair of these member types.
    static int32_t HashWidth() { return HashWidthStorage(); }
    static void SetHashWidth(int32_t width) { HashWidthStorage() = width; }

    // Typed equality: false for null; otherwise A then B with their own equality. Virtual, so a subclass on the left
    // of == decides.
    virtual bool Equals(const Pair* other) const
    {
        return other != nullptr && TupleMembers::Equal(m_A, other->m_A) && TupleMembers::Equal(m_B, other->m_B);
    }
    // Any object: false unless it is a pair of the same member types (an IntPair is a Pair<int, int>).
    bool Equals(const Engine::RefObject& other) const override
    {
        const auto* pair = dynamic_cast<const Pair*>(&other);
        return pair != nullptr && Equals(pair);
    }
    // Both empty: true; one empty: false; otherwise a's typed Equals with b.
    static bool Equals(const Pair* a, const Pair* b)
    {
        if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
        return a->Equals(b);
    }
    template <class L, class R>
    static bool Equals(const Engine::Ptr<L>& a, const Engine::Ptr<R>& b)
    {
        return Equals(static_cast<const Pair*>(a.Get()), static_cast<const Pair*>(b.Get()));
    }

    int32_t GetHashCode() const override
    {
        return static_cast<int32_t>(static_cast<uint32_t>(TupleMembers::Hash(m_A)) +
                                    static_cast<uint32_t>(HashWidth()) *
                                        static_cast<uint32_t>(TupleMembers::Hash(m_B)));
    }
    std::string ToString() const override
    {
        return "(" + TupleMembers::Text(m_A) + ", " + TupleMembers::Text(m_B) + ")";
    }
    // The children's recycle, then both members back to their defaults.
    void Recycle() override
    {
        QBObject::Recycle();
        m_A = T1{};
        m_B = T2{};
    }

    friend bool operator==(const Pair& a, const Pair& b) { return a.Equals(&b); }

protected:
    T1 m_A{};
    T2 m_B{};

private:
    static int32_t& HashWidthStorage()
    {
        static int32_t s_HashWidth = 65535;
        return s_HashWidth;
    }
};

} // namespace QBTools
