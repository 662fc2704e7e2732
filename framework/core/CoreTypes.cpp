/*
 * Makes MobileMain known to the type registry as a QBBehaviour, and binds the listed members to
 * the names under which they can be set.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/core/MobileMain.h"

namespace QBTools
{

// Types of framework/core/ that scene files, templates and lookups by name create.
void RegisterCoreTypes()
{
    // The quoted names are lookup keys: after renaming a member, change only its pointer here.
    Engine::TypeRegistry::Register<MobileMain, QBBehaviour>("QBTools.MobileMain")
        .Field("m_UseObjectCounter", &MobileMain::m_UseObjectCounter)
        .Field("m_FakeDeviceOrientation", &MobileMain::m_FakeDeviceOrientation)
        .Field("m_ForceLanguage", &MobileMain::m_ForceLanguage)
        .Field("m_MissingText", &MobileMain::m_MissingText)
        .Field("m_ScreenshotBaseName", &MobileMain::m_ScreenshotBaseName)
        .Field("m_TakeScreenKey", &MobileMain::m_TakeScreenKey)
        .Field("m_ToDeactiveAtStart", &MobileMain::m_ToDeactiveAtStart);
}

} // namespace QBTools
