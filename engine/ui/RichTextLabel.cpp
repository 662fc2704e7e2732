/*
 * Resolves links through the label's text layout: a screen point is first brought into the node's
 * local space, where the layout looks up the link.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/ui/RectNode.h"

namespace Engine
{

int RichTextLabel::FindIntersectingLink(const Vector2& screenPosition, const Camera* camera) const
{
    const RectNode* node = GetRectNode();
    Vector2 local;
    if (!node || !RectNode::ScreenPointToLocalPointInRectangle(*node, screenPosition, camera, local)) return -1;
    return Layout().LinkAt(local);
}

int RichTextLabel::LinkCount() const
{
    return static_cast<int>(Layout().Links().size());
}

// The static empty string gives a bad index something that outlives the call to refer to.
const std::string& RichTextLabel::LinkId(int index) const
{
    static const std::string none;
    const auto& links = Layout().Links();
    return index >= 0 && static_cast<size_t>(index) < links.size() ? links[static_cast<size_t>(index)] : none;
}

} // namespace Engine
