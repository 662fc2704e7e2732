/*
 * Cuts the key at its first exclamation mark; a key that starts with one gives an empty name.
 */
#include "framework/data/sheets/TBLStringExt.h"

#include "engine/runtime/Console.h"

namespace Lib::Tablora
{

std::string TBLStringExt::GetCleanSheetName(std::string_view key)
{
    const size_t bang = key.find('!');
    if (bang != std::string_view::npos) return std::string(key.substr(0, bang));
    Engine::Console::Log("NoNeed");
    return std::string(key);
}

} // namespace Lib::Tablora
