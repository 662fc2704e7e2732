/*
 * Fills the type registry with the data classes, binding each registered type and field name to a
 * C++ class or member. RegisterDataTypes must run before a lookup by these names can succeed.
 */
#include "framework/FrameworkTypes.h"

#include "engine/base/TypeRegistry.h"
#include "framework/data/sheets/BaseTBL.h"
#include "framework/data/localization/RichTextLocalizer.h"
#include "framework/data/localization/TextLocalizer.h"
#include "framework/data/localization/TextSizer.h"

namespace QBTools
{

// Types of framework/data/ that scene files, templates and lookups by name create.
void RegisterDataTypes()
{
    Engine::TypeRegistry::Register<BaseTBL>("QBTools.BaseTBL").Field("Skip", &BaseTBL::Skip);
    Engine::TypeRegistry::Register<UI::TextLocalizer, QBBehaviour>("QBTools.UI.TextLocalizer")
        .Field("m_OverridenTextId", &UI::TextLocalizer::m_OverridenTextId);
    Engine::TypeRegistry::Register<UI::RichTextLocalizer, QBBehaviour>("QBTools.UI.RichTextLocalizer")
        .Field("m_OverridenTextId", &UI::RichTextLocalizer::m_OverridenTextId);
    // The string is the name that data uses, the pointer the member behind it: "Text" reaches
    // m_Text. Changing a string cuts off data that holds the old name.
    Engine::TypeRegistry::Register<UI::TextSizer, QBBehaviour>("QBTools.UI.TextSizer")
        .Field("Text", &UI::TextSizer::m_Text)
        .Field("ResizeTextObject", &UI::TextSizer::ResizeTextObject)
        .Field("Padding", &UI::TextSizer::Padding)
        .Field("MaxSize", &UI::TextSizer::MaxSize)
        .Field("MinSize", &UI::TextSizer::MinSize)
        .Field("ControlAxes", &UI::TextSizer::ControlAxes);
}

} // namespace QBTools
