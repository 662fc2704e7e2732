#pragma once
// CommonMessage: the category of messages of the common screens, accepted by the context state Common. Derived
// classes push their own ids after the category's.

#include "framework/context/MessageBase.h"

namespace QBTools
{

class CommonMessage : public MessageBase
{
public:
    void PushRecreationIds(const Engine::ArrayList& list) override { PushObject(list, ENetMessage::Common); }
};

} // namespace QBTools
