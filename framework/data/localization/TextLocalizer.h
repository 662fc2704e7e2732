#pragma once
// TextLocalizer: puts the localized text on its object's plain text label through UIWrapper::LocalizeText, once
// each time it is enabled, then disables itself.

#include "framework/core/QBBehaviour.h"

#include <string>

namespace QBTools
{
void RegisterDataTypes();
}

namespace QBTools::UI
{

class TextLocalizer : public QBBehaviour
{
public:
    // The text id used instead of the label's current text (empty: the label's text is the id).
    const std::string& OverridenTextId() const { return m_OverridenTextId; }
    void SetOverridenTextId(std::string id) { m_OverridenTextId = std::move(id); }

    void OnEnable() override;

private:
    friend void QBTools::RegisterDataTypes();
    std::string m_OverridenTextId;
};

} // namespace QBTools::UI
