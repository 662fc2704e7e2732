/*
 * Registers a set of utility classes with the engine's type registry, each with QBObject as its
 * base.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/util/HeartBeat.h"
#include "framework/util/IntBufferedRandom.h"
#include "framework/util/QBLehmer.h"
#include "framework/util/QBShaker.h"
#include "framework/util/QBTimeCounter.h"
#include "framework/util/QBTimer.h"

namespace QBTools
{

// Types of framework/util/ that scene files, templates and lookups by name create.
void RegisterUtilTypes()
{
    // Lookups by name depend on these strings, so renaming a class must leave its string alone, or
    // data that names the old one no longer finds the type.
    Engine::TypeRegistry::Register<QBTimer, QBObject>("QBTools.QBTimer");
    Engine::TypeRegistry::Register<HeartBeat, QBObject>("QBTools.HeartBeat");
    Engine::TypeRegistry::Register<QBShaker, QBObject>("QBTools.QBShaker");
    Engine::TypeRegistry::Register<QBTimeCounter, QBObject>("QBTools.QBTimeCounter");
    Engine::TypeRegistry::Register<IntBufferedRandom, QBObject>("QBTools.IntBufferedRandom");
    Engine::TypeRegistry::Register<QBLehmer, QBObject>("QBTools.QBLehmer");
}

} // namespace QBTools
