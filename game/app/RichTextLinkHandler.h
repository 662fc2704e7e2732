#pragma once
// RichTextLinkHandler: reports the link under a click on the rich-text label of its object (popup texts, credits
// rows). Its camera is the canvas's, or none on a screen-space overlay canvas.

#include "engine/base/Delegate.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

#include <string>

namespace Engine
{
class Camera;
class Canvas;
class RichTextLabel;
} // namespace Engine

namespace VUDaza
{

class RichTextLinkHandler : public Engine::Behaviour, public Engine::IPointerClickHandler
{
public:
    using LinkClickedDlg = Engine::Delegate<void(const std::string& linkId)>;

    // Finds the label and the canvas (also done at the first click when that comes earlier).
    void OnFirstFrame() override;
    // The id of the link under the pointer goes to OnLinkClicked; a click beside every link does nothing.
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // Receives the id of a clicked link; may be empty.
    LinkClickedDlg OnLinkClicked;

private:
    void FindParts();

    Engine::Ptr<Engine::RichTextLabel> m_Text;
    Engine::Ptr<Engine::Canvas> m_Canvas;
    Engine::Ptr<Engine::Camera> m_Camera;
    bool m_Found = false;
};

} // namespace VUDaza
