#pragma once
// UIWrapperInitializer: installs the game's answers to the UI hooks of QBTools::UI::UIWrapper when it is created,
// once per run. It sits on an authored object of the launch or core scene.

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

    static bool Initialized();
    // Tests only.
    static void ResetForTests();
};

} // namespace VUDaza
