#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/input/ that scene files, templates and lookups by name create.
void RegisterInputTypes()
{
}

} // namespace QBTools
