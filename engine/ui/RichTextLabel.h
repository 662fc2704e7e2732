#pragma once
// Engine::RichTextLabel: a TextLabel that also reads <link="id"> tags, and finds the link under a screen point (a
// click handler on the label asks it which link was clicked).

#include "engine/ui/TextLabel.h"

#include <string>

namespace Engine
{

class Camera;

class RichTextLabel : public TextLabel
{
public:
    RichTextLabel() = default;

    bool SupportsLinks() const override { return true; }

    // The index of the link under a screen point (pixels from the bottom left), seen through `camera` (null for a
    // screen-space overlay canvas); -1 when no link is there.
    int FindIntersectingLink(const Vector2& screenPosition, const Camera* camera) const;
    int LinkCount() const;
    // The id of a link by index; empty for an index out of range.
    const std::string& LinkId(int index) const;
};

} // namespace Engine
