#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/util/ that scene files, templates and lookups by name create.
void RegisterUtilTypes()
{
}

} // namespace QBTools
