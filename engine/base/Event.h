#pragma once
// Engine::Event<Args...>: a multicast delegate. Handlers run in the order they were added; Invoke runs over a snapshot
// of the list, so a handler may add or remove handlers (its own included) while the event runs. The list is
// copy-on-write: invoking allocates nothing, changing it copies it.

#include "engine/base/Delegate.h"

#include <memory>
#include <vector>

namespace Engine
{

template <class... Args>
class Event
{
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(Handler handler) { *this = std::move(handler); }

    void Add(Handler handler)
    {
        if (!handler)
            return;
        auto list = Copy();
        list->push_back(std::move(handler));
        m_List = std::move(list);
    }
    // Removes the last handler equal to `handler`; nothing when none is.
    void Remove(const Handler& handler)
    {
        if (!m_List)
            return;
        for (size_t i = m_List->size(); i-- > 0;)
            if ((*m_List)[i] == handler)
            {
                auto list = Copy();
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                m_List = list->empty() ? nullptr : std::move(list);
                return;
            }
    }
    Event& operator+=(Handler handler)
    {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler)
    {
        Remove(handler);
        return *this;
    }
    // Replaces every handler with this one (an empty handler clears the event).
    Event& operator=(Handler handler)
    {
        if (!handler)
            m_List.reset();
        else
            m_List = std::make_shared<std::vector<Handler>>(1, std::move(handler));
        return *this;
    }
    void Clear() { m_List.reset(); }

    size_t Count() const { return m_List ? m_List->size() : 0; }
    bool IsEmpty() const { return Count() == 0; }
    explicit operator bool() const { return !IsEmpty(); }
    bool Contains(const Handler& handler) const
    {
        if (m_List)
            for (const auto& h : *m_List)
                if (h == handler)
                    return true;
        return false;
    }

    void Invoke(Args... args) const
    {
        const auto snapshot = m_List;
        if (!snapshot)
            return;
        for (const auto& handler : *snapshot)
            handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    // Calls `visit` with each handler of a snapshot of the list, in order (to run them one by one, each in its own
    // guard).
    template <class F>
    void ForEach(F&& visit) const
    {
        const auto snapshot = m_List;
        if (!snapshot) return;
        for (const auto& handler : *snapshot)
            visit(handler);
    }

private:
    std::shared_ptr<std::vector<Handler>> Copy() const
    {
        return m_List ? std::make_shared<std::vector<Handler>>(*m_List) : std::make_shared<std::vector<Handler>>();
    }

    std::shared_ptr<std::vector<Handler>> m_List;
};

} // namespace Engine
