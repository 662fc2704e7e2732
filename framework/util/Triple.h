#pragma once
// Triple<T1, T2, T3>: a framework object holding three members, handled by reference. Equality compares A, B then C
// with each member type's own equality (see TupleMembers.h); the hash is hash(C) x 1024000000 + hash(B) x 32000 +
// hash(A) in wrapping 32-bit arithmetic. The text form is "(A, B, C)". Recycling keeps the members.

#include "framework/core/QBObject.h"
#include "framework/util/TupleMembers.h"

#include <cstdint>
#include <string>

namespace QBTools
{

template <class T1, class T2, class T3>
class Triple : public QBObject
{
public:
    static constexpr int32_t c_HashHeight = 32000;
    static constexpr int32_t c_HashWidth = 1024000000;

    Triple() = default;
    Triple(T1 a, T2 b, T3 c) : A(std::move(a)), B(std::move(b)), C(std::move(c)) {}
    // Copies all three members (a reference member is shared, not cloned).
    Triple(const Triple& other) : QBObject(), A(other.A), B(other.B), C(other.C) {}
    Triple& operator=(const Triple&) = delete;

    T1 A{};
    T2 B{};
    T3 C{};

    // False unless `other` is a triple of the same member types with equal members.
    bool Equals(const Engine::RefObject& other) const override
    {
        const auto* triple = dynamic_cast<const Triple*>(&other);
        return triple != nullptr && TupleMembers::Equal(A, triple->A) && TupleMembers::Equal(B, triple->B) &&
               TupleMembers::Equal(C, triple->C);
    }
    // Both empty: true; one empty: false; otherwise a's Equals with b.
    static bool Equals(const Triple* a, const Triple* b)
    {
        if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
        return a->Equals(static_cast<const Engine::RefObject&>(*b));
    }
    template <class L, class R>
    static bool Equals(const Engine::Ptr<L>& a, const Engine::Ptr<R>& b)
    {
        return Equals(static_cast<const Triple*>(a.Get()), static_cast<const Triple*>(b.Get()));
    }

    int32_t GetHashCode() const override
    {
        return static_cast<int32_t>(static_cast<uint32_t>(TupleMembers::Hash(C)) * static_cast<uint32_t>(c_HashWidth) +
                                    static_cast<uint32_t>(TupleMembers::Hash(B)) * static_cast<uint32_t>(c_HashHeight) +
                                    static_cast<uint32_t>(TupleMembers::Hash(A)));
    }
    std::string ToString() const override
    {
        return "(" + TupleMembers::Text(A) + ", " + TupleMembers::Text(B) + ", " + TupleMembers::Text(C) + ")";
    }

    friend bool operator==(const Triple& a, const Triple& b)
    {
        return a.Equals(static_cast<const Engine::RefObject&>(b));
    }
};

} // namespace QBTools
