/*
 * Keeps a label showing its localized text across language changes. Enabling resolves the label,
 * the text id and the sizer into members, and OnLoadLanguage() works only from those. The
 * language-load subscription runs from OnCreate() to OnTeardown(), independent of the enabled
 * state.
 */
#include "framework/data/localization/RichTextLocalizer.h"

#include "framework/data/localization/Localization.h"
#include "framework/util/EngineExtensions.h"

namespace QBTools::UI
{

void RichTextLocalizer::OnCreate()
{
    QBBehaviour::OnCreate();
    // The handler holds this component weakly: a component freed without its teardown is skipped, not called.
    const Engine::WeakPtr<RichTextLocalizer> weak = Engine::Ptr<RichTextLocalizer>::FromThis(this);
    Localization::OnLoadLanguage().Add(Engine::Event<>::Handler(this,
                                                                [weak]
                                                                {
                                                                    if (const auto self = weak.Lock())
                                                                        self->OnLoadLanguage();
                                                                }));
}

void RichTextLocalizer::OnTeardown()
{
    QBBehaviour::OnTeardown();
    Localization::OnLoadLanguage().Remove(Engine::Event<>::Handler(this, [] {}));
}

void RichTextLocalizer::OnEnable()
{
    QBBehaviour::OnEnable();
    m_Text = GetComponent<Engine::TextLabel>();
    if (EngineExtensions::IsValid(m_Text, Name() + ".Text"))
    {
        m_TextId = m_OverridenTextId.empty() ? m_Text->Text() : m_OverridenTextId;
        const Engine::Ptr<Engine::SceneObject> parent = m_Text->GetSceneObject()->Parent();
        // A label without a parent, or whose parent has no TextSizer, is still localized; only the
        // resizing is skipped.
        m_TextSizer = parent ? parent->GetComponent<TextSizer>() : nullptr;
    }
    // Disabling leaves the subscription from OnCreate() in place, so later language loads still
    // update the label.
    SetEnabled(false);
    OnLoadLanguage();
}

void RichTextLocalizer::OnLoadLanguage()
{
    // A language load before the first enabling finds no label and an empty id, and changes
    // nothing.
    if (m_Text && !m_TextId.empty()) m_Text->SetText(Localization::GetLocalizedText(m_TextId));
    if (m_TextSizer) m_TextSizer->Refresh(false);
}

} // namespace QBTools::UI
