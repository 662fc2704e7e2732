#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/toolkits/ that scene files, templates and lookups by name create.
void RegisterToolkitsTypes()
{
}

} // namespace QBTools
