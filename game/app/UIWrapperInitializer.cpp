#include "game/app/UIWrapperInitializer.h"

#include "engine/ui/TextLabel.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

namespace
{

bool& InitializedFlag()
{
    static bool s_Initialized = false;
    return s_Initialized;
}

} // namespace

void UIWrapperInitializer::OnCreate()
{
    QBBehaviour::OnCreate();
    if (InitializedFlag()) return;
    // The hook outlives this component: it keeps the installer's name, not the component.
    QBTools::UI::UIWrapper::SetLocalizeText(
        [installerName = Name()](const Engine::Ptr<Engine::SceneObject>& sceneObject, const std::string& id)
        { OnLocalizeText(installerName, sceneObject, id); });
    InitializedFlag() = true;
}

void UIWrapperInitializer::OnLocalizeText(const std::string& installerName,
                                          const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                          const std::string& overridenTextId)
{
    const Engine::Ptr<Engine::TextLabel> label = sceneObject ? sceneObject->GetComponent<Engine::TextLabel>() : nullptr;
    if (!QBTools::EngineExtensions::IsValid(label, installerName + ".Text")) return;
    const std::string id = overridenTextId.empty() ? label->Text() : overridenTextId;
    if (!id.empty()) label->SetText(QBTools::Localization::GetLocalizedText(id));
}

bool UIWrapperInitializer::Initialized()
{
    return InitializedFlag();
}

void UIWrapperInitializer::ResetForTests()
{
    InitializedFlag() = false;
}

} // namespace VUDaza
