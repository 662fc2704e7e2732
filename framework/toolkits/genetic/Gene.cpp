/*
 * Converts a gene's UTF-8 text to UTF-16 for genes without their own AppendText.
 */
#include "framework/toolkits/genetic/Gene.h"

#include "engine/base/Text.h"

namespace QBTools::ZivuvOZ
{

void Gene::AppendText(std::u16string& text) const
{
    text += Engine::Text::Utf8ToUtf16(ToString());
}

} // namespace QBTools::ZivuvOZ
