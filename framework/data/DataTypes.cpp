#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/data/ that scene files, templates and lookups by name create.
void RegisterDataTypes()
{
}

} // namespace QBTools
