#pragma once
// QBTools::StringUtf16: a text that the tagged binary form stores as UTF-16LE instead of ASCII. It is the engine's
// value kind (a Value holds it as its own kind, type name "QBTools.StringUtf16"); the text inside is UTF-8.
// NOTE: a wrapper is a reference: it equals itself and a plain string with the same characters, never another
// wrapper holding the same text (see engine/base/StringUtf16.h).

#include "engine/base/StringUtf16.h"

namespace QBTools
{

using StringUtf16 = Engine::StringUtf16;

} // namespace QBTools
