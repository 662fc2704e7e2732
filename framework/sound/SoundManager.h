#pragma once
// SoundManager: the framework's sound manager, a manager singleton of the creator table. Clips, groups,
// fades and volumes come with the sound subsystem.

#include "framework/core/QBManager.h"

namespace QBTools
{

class SoundManager : public QBManager<SoundManager>
{
public:
    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();
};

} // namespace QBTools
