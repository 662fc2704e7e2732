#pragma once
// GameMessage: the category of messages of the play itself, accepted by the context state Gaming. Derived classes
// push their own ids after the category's.

#include "framework/context/MessageBase.h"

namespace QBTools
{

class GameMessage : public MessageBase
{
public:
    void PushRecreationIds(const Engine::ArrayList& list) override { PushObject(list, ENetMessage::Game); }
};

} // namespace QBTools
