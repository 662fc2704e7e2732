#include "framework/data/localization/TextSizer.h"

namespace QBTools::UI
{

void TextSizer::Refresh(bool immediate)
{
    m_ForceRefresh = true;
    m_IsTextNull = !m_Text;
    if (immediate) RefreshInternal();
}

void TextSizer::OnFrame()
{
    QBBehaviour::OnFrame();
    RefreshInternal();
}

void TextSizer::RefreshInternal()
{
    // The label may have gone since the last Refresh.
    if (m_IsTextNull || !m_Text) return;
    const std::string& text = m_Text.Get()->Text();
    if (!m_ForceRefresh && text == m_LastText) return;
    m_LastText = text;
    m_ForceRefresh = false;
}

} // namespace QBTools::UI
