#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/context/ that scene files, templates and lookups by name create.
void RegisterContextTypes()
{
}

} // namespace QBTools
