#pragma once
// RichTextLocalizer: shows the localized text on the rich-text label of its own object. When enabled it takes the
// label's current text (or its override id) as the text id, finds the TextSizer of the label's parent, shows the
// text and disables itself; after every language load it shows the text again and refreshes that sizer.

#include "engine/ui/TextLabel.h"
#include "framework/core/QBBehaviour.h"
#include "framework/data/localization/TextSizer.h"

#include <string>

namespace QBTools
{
void RegisterDataTypes();
}

namespace QBTools::UI
{

class RichTextLocalizer : public QBBehaviour
{
public:
    const std::string& OverridenTextId() const { return m_OverridenTextId; }
    void SetOverridenTextId(std::string id) { m_OverridenTextId = std::move(id); }
    // The id in use (empty until the first enabling found a label).
    const std::string& TextId() const { return m_TextId; }

    void OnCreate() override;
    void OnEnable() override;
    void OnTeardown() override;

    // Shows the text of the id in use and refreshes the sizer (not immediately).
    void OnLoadLanguage();

private:
    friend void QBTools::RegisterDataTypes();
    std::string m_OverridenTextId;
    Engine::Ptr<Engine::TextLabel> m_Text;
    Engine::Ptr<TextSizer> m_TextSizer;
    std::string m_TextId;
};

} // namespace QBTools::UI
