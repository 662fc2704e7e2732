#pragma once
// AssetManager: named resource folders with typed loading and cloning, a manager singleton of the creator
// table. The folders and loads come with the asset subsystem.

#include "framework/core/QBManager.h"

namespace QBTools
{

class AssetManager : public QBManager<AssetManager>
{
public:
    // The creator registered in the singleton table (see SingletonConstructor::StandardCreateInstance).
    static Engine::Ptr<QBObject> CreateInstance();
};

} // namespace QBTools
