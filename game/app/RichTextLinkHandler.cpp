/*
 * Looks up the label, canvas and camera once, then tests each click against the label's links and
 * passes a hit to the delegate.
 */
#include "game/app/RichTextLinkHandler.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RichTextLabel.h"

namespace VUDaza
{

void RichTextLinkHandler::OnFirstFrame()
{
    FindParts();
}

void RichTextLinkHandler::FindParts()
{
    // Set even when the label is missing, so that clicks do not repeat the search.
    m_Found = true;
    m_Text = GetComponent<Engine::RichTextLabel>();
    m_Canvas = GetComponentInParent<Engine::Canvas>();
    // The hit test gets a null camera on an overlay canvas, and also when there is no canvas above
    // the object.
    m_Camera = m_Canvas && m_Canvas->RenderMode() != Engine::RenderMode::ScreenSpaceOverlay ? m_Canvas->WorldCamera()
                                                                                            : nullptr;
}

void RichTextLinkHandler::OnPointerClick(Engine::PointerEventData& eventData)
{
    if (!m_Found) FindParts();
    if (!m_Text) return;
    const int link = m_Text->FindIntersectingLink(eventData.position, m_Camera.Get());
    if (link < 0) return;
    if (OnLinkClicked) OnLinkClicked(m_Text->LinkId(link));
}

} // namespace VUDaza
