#pragma once
// CommonState: the context state of the common screens; it accepts the CommonMessage family.

#include "framework/context/CommonMessage.h"
#include "framework/context/ContextBaseState.h"

namespace QBTools
{

class CommonState : public ContextBaseState
{
public:
    using ContextBaseState::ContextBaseState;

    // A CommonMessage (or a class derived from it) is routed; anything else is refused.
    bool OnNetMessage(const Engine::Ptr<MessageBase>& msg, const Engine::Ptr<UserContext>& from) override
    {
        if (!msg.As<CommonMessage>()) return false;
        return ContextBaseState::OnNetMessage(msg, from);
    }
};

} // namespace QBTools
