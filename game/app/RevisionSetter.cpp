/*
 * Disabling happens whether or not a valid label was found, so the text is written once per
 * enabling and no retry follows.
 */
#include "game/app/RevisionSetter.h"

#include "engine/ui/RichTextLabel.h"
#include "framework/util/EngineExtensions.h"
#include "game/app/Revision.h"

namespace VUDaza
{

void RevisionSetter::OnEnable()
{
    QBBehaviour::OnEnable();
    const Engine::Ptr<Engine::RichTextLabel> label = GetComponent<Engine::RichTextLabel>();
    if (QBTools::EngineExtensions::IsValid(label, Name() + ".Text"))
        label->SetText(std::string("Rev: ") + Revision::RevisionAsString);
    SetEnabled(false);
}

} // namespace VUDaza
