#pragma once
// QBTools::StringUtf16: a text that the tagged binary form stores as UTF-16LE instead of ASCII. It is the engine's
// value kind (a Value holds it as its own kind, type name "QBTools.StringUtf16"); the text inside is UTF-8.
// NOTE: it has value semantics: two wrappers with the same text are equal, and a wrapper is never equal to a plain
// string Value (the two are different kinds).

#include "engine/base/StringUtf16.h"

namespace QBTools
{

using StringUtf16 = Engine::StringUtf16;

} // namespace QBTools
