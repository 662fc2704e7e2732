#pragma once
// TextSizer: fits a rectangle to the preferred size of a rich-text label. It resizes at most once per frame, and
// only after the text changed or a refresh was forced; it stays idle until its first Refresh finds a label.
//
// The measuring and resizing need the UI toolkit's rectangle layout and the label's preferred size; until they
// exist the resize pass only tracks the text it was last run for.

#include "engine/ui/TextLabel.h"
#include "framework/core/QBBehaviour.h"

#include <string>

namespace QBTools
{
void RegisterDataTypes();
}

namespace QBTools::UI
{

class TextSizer : public QBBehaviour
{
public:
    // The measured label (authored).
    const Engine::Ptr<Engine::TextLabel>& Text() const { return m_Text; }
    void SetText(Engine::Ptr<Engine::TextLabel> label) { m_Text = std::move(label); }

    // Forces the next resize pass and re-reads the label; with `immediate` the pass runs now, otherwise at the next
    // frame pass. Nothing happens without a label.
    virtual void Refresh(bool immediate);

    void OnFrame() override;

    // The state of the last resize pass.
    bool ForceRefresh() const { return m_ForceRefresh; }
    const std::string& LastText() const { return m_LastText; }

private:
    friend void QBTools::RegisterDataTypes();
    void RefreshInternal();

    Engine::Ptr<Engine::TextLabel> m_Text;
    bool m_ForceRefresh = false;
    std::string m_LastText;
    bool m_IsTextNull = true;
};

} // namespace QBTools::UI
