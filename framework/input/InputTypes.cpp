/*
 * Enters the input components in the type registry, each under a name string and with its base
 * class, so that they can be created by name.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/input/BatteryProfile.h"
#include "framework/input/BatterySaver.h"
#include "framework/input/CameraCallbacks.h"
#include "framework/input/ContinuousGesture.h"
#include "framework/input/DeviceOrientationFaker.h"
#include "framework/input/FlyCamera.h"
#include "framework/input/HumanController.h"
#include "framework/input/MouseLimiter.h"
#include "framework/input/SlideGesture.h"

namespace QBTools
{

// Types of framework/input/ that scene files, templates and lookups by name create.
void RegisterInputTypes()
{
    using Engine::TypeRegistry;
    // The strings are what scene files and templates refer to, so they have to stay as they are
    // even when a C++ class is renamed.
    TypeRegistry::Register<BatterySaver, QBBehaviour>("QBTools.BatterySaver");
    TypeRegistry::Register<CameraCallbacks, QBBehaviour>("QBTools.CameraCallbacks");
    // Each field pairs a name with a member pointer. Renaming the member breaks the build here,
    // but the string does not follow by itself, and data stored under the old name depends on it.
    TypeRegistry::Register<FlyCamera, QBBehaviour>("QBTools.FlyCamera")
        .Field("m_HelpColor", &FlyCamera::m_HelpColor)
        .Field("m_MainSpeed", &FlyCamera::m_MainSpeed)
        .Field("m_ShiftModulation", &FlyCamera::m_ShiftModulation)
        .Field("m_Shift", &FlyCamera::m_Shift)
        .Field("m_MouseSensitivity", &FlyCamera::m_MouseSensitivity)
        .Field("m_ParentNode", &FlyCamera::m_ParentNode)
        .Field("m_TargetNode", &FlyCamera::m_TargetNode)
        .Field("m_FreeTargeting", &FlyCamera::m_FreeTargeting)
        .Field("m_Locked", &FlyCamera::m_Locked)
        .Field("m_DisplayGuiAtStart", &FlyCamera::m_DisplayGuiAtStart);

    // Within this group a base is entered before the types derived from it: UninputComponent, then
    // GestureBaseComponent, then the gestures. Keep the base argument in step with the class
    // declaration.
    TypeRegistry::Register<UninputComponent, QBObject>("QBTools.UninputComponent");
    TypeRegistry::Register<GestureBaseComponent, UninputComponent>("QBTools.GestureBaseComponent");
    TypeRegistry::Register<ContinuousGesture, GestureBaseComponent>("QBTools.ContinuousGesture");
    TypeRegistry::Register<SlideGesture, GestureBaseComponent>("QBTools.SlideGesture");
    TypeRegistry::Register<MouseLimiter, UninputComponent>("QBTools.MouseLimiter");
    TypeRegistry::Register<DeviceOrientationFaker, QBObject>("QBTools.DeviceOrientationFaker");
    TypeRegistry::Register<BatteryProfile, QBObject>("QBTools.BatteryProfile");
    TypeRegistry::Register<Controller, QBObject>("QBTools.Controller");
    // HumanController has pure virtual methods, so no instance of it can be made; the entry can
    // only describe the type and its link to Controller.
    TypeRegistry::Register<HumanController, Controller>("QBTools.HumanController");
}

} // namespace QBTools
