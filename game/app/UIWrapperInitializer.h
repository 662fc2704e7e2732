#pragma once
// UIWrapperInitializer: installs the game's answers to the five UI hooks of QBTools::UI::UIWrapper when it is
// created, once per run: text localization of a plain label, the pointer-over-UI tests of the current event system
// (any pointer, or one pointer id), whether no event system exists, and the container of a vertical layout group.
// It sits on an authored object of the core scene, created before the input manager first tests touches.

#include "framework/core/QBBehaviour.h"

#include <string>

namespace VUDaza
{

class UIWrapperInitializer : public QBTools::QBBehaviour
{
public:
    void OnCreate() override;

    // Localizes the plain text label of `sceneObject` (see UIWrapper::LocalizeText). A missing label is reported
    // under `installerName` + ".Text".
    static void OnLocalizeText(const std::string& installerName, const Engine::Ptr<Engine::SceneObject>& sceneObject,
                               const std::string& overridenTextId);
    // The current event system reports the pointer (or the pointer `pointerId`) over a control; false without one.
    static bool OnIsPointerOverUi();
    static bool OnIsPointerOverUiWithParam(int pointerId);
    // The node of the first vertical layout group on the object or below it; reported and none when missing.
    static Engine::Ptr<Engine::Node> OnGetVerticalLayoutGroupContainer(const Engine::Ptr<Engine::SceneObject>& object);
    // No current event system exists.
    static bool OnCurrentEventSystemIsNull();

    static bool Initialized();
    // Tests only.
    static void ResetForTests();
};

} // namespace VUDaza
