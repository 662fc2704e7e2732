#pragma once
// Extensions: an action run on every element of a sequence, in the sequence's own order. An exception thrown by the
// action goes on to the caller.

#include <utility>

namespace QBTools
{

class Extensions
{
public:
    template <class Sequence, class Action>
    static void ForEach(Sequence&& sequence, Action&& action)
    {
        for (auto&& element : sequence)
            action(element);
    }
};

} // namespace QBTools
