/*
 * Gives the framework's UI wrapper its game-side functions, so that framework code can ask about
 * labels, pointers and layout groups through hooks. The first component created installs them and
 * sets a flag shared by all instances; later ones leave the hooks as they are. The answers are
 * static and look up the current event system at each call, so they follow a change of event
 * system.
 */
#include "game/app/UIWrapperInitializer.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/UIWrapper.h"
#include "framework/util/EngineExtensions.h"

namespace VUDaza
{

using QBTools::UI::UIWrapper;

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
    // A second instance stops here, so missing labels go on being reported under the first
    // installer's name.
    if (InitializedFlag()) return;
    // The hooks outlive this component: the localizer keeps the installer's name, not the component.
    UIWrapper::SetLocalizeText(
        [installerName = Name()](const Engine::Ptr<Engine::SceneObject>& sceneObject, const std::string& id)
        { OnLocalizeText(installerName, sceneObject, id); });
    UIWrapper::SetIsPointerOverUi(&UIWrapperInitializer::OnIsPointerOverUi);
    UIWrapper::SetIsPointerOverUiWithParam(&UIWrapperInitializer::OnIsPointerOverUiWithParam);
    UIWrapper::SetGetVerticalLayoutGroupContainer(&UIWrapperInitializer::OnGetVerticalLayoutGroupContainer);
    UIWrapper::SetCurrentEventSystemIsNull(&UIWrapperInitializer::OnCurrentEventSystemIsNull);
    InitializedFlag() = true;
}

void UIWrapperInitializer::OnLocalizeText(const std::string& installerName,
                                          const Engine::Ptr<Engine::SceneObject>& sceneObject,
                                          const std::string& overridenTextId)
{
    // A null object takes the same path as an object without a label: it is reported and nothing
    // is changed.
    const Engine::Ptr<Engine::TextLabel> label = sceneObject ? sceneObject->GetComponent<Engine::TextLabel>() : nullptr;
    if (!QBTools::EngineExtensions::IsValid(label, installerName + ".Text")) return;
    // Without an explicit id the label's own text serves as the id. The result then replaces that
    // text, so another call without an id would look up the localized text instead.
    const std::string id = overridenTextId.empty() ? label->Text() : overridenTextId;
    if (!id.empty()) label->SetText(QBTools::Localization::GetLocalizedText(id));
}

bool UIWrapperInitializer::OnIsPointerOverUi()
{
    const Engine::EventSystem* eventSystem = Engine::EventSystem::Current();
    return eventSystem && eventSystem->IsPointerOverUi();
}

bool UIWrapperInitializer::OnIsPointerOverUiWithParam(int pointerId)
{
    const Engine::EventSystem* eventSystem = Engine::EventSystem::Current();
    return eventSystem && eventSystem->IsPointerOverUi(pointerId);
}

Engine::Ptr<Engine::Node>
UIWrapperInitializer::OnGetVerticalLayoutGroupContainer(const Engine::Ptr<Engine::SceneObject>& object)
{
    const Engine::Ptr<Engine::VerticalLayoutGroup> group =
        object ? object->GetComponentInChildren<Engine::VerticalLayoutGroup>(true) : nullptr;
    if (!QBTools::EngineExtensions::IsValid(group, "gameObject.VerticalLayoutGroup")) return nullptr;
    // The node is the group's own, which may lie below the given object.
    return group->NodePtr();
}

bool UIWrapperInitializer::OnCurrentEventSystemIsNull()
{
    // Lets a caller tell "no event system" from "pointer not over a control"; the pointer tests
    // answer false for both.
    return Engine::EventSystem::Current() == nullptr;
}

bool UIWrapperInitializer::Initialized()
{
    return InitializedFlag();
}

void UIWrapperInitializer::ResetForTests()
{
    // Clears the flag alone: the hooks stay installed until the next OnCreate replaces them.
    InitializedFlag() = false;
}

} // namespace VUDaza
