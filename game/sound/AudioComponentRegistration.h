#pragma once
// The one-per-process rule of the audio engine's registered components (clip provider, player, music player).

#include "engine/base/Ptr.h"
#include "framework/core/QBLog.h"
#include "framework/core/QBObject.h"

#include <string>
#include <string_view>

namespace VUDaza
{

// Registers `self` in `instance`; true. When another one is registered, `self` leaves its parent and the "Error" line
// "<name>.Initialize() failed, an other instance of the AudioPlayer already exists" is logged; false.
// NOTE: leaving the parent shuts `self` down: on false the caller returns at once.
template <class T>
bool RegisterAudioComponent(T& self, Engine::Ptr<T>& instance, std::string_view name)
{
    if (!instance || instance.Get() == &self)
    {
        instance = Engine::Ptr<T>::FromThis(&self);
        return true;
    }
    if (const Engine::Ptr<QBTools::QBObject> parent = self.QBParent())
        parent->RemoveQBComponent(Engine::Ptr<QBTools::QBObject>::FromThis(&self));
    QBTools::QBLog::Log("Error", std::string(name) +
                                     ".Initialize() failed, an other instance of the AudioPlayer already exists");
    return false;
}

} // namespace VUDaza
