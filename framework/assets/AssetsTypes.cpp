#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/assets/ that scene files, templates and lookups by name create.
void RegisterAssetsTypes()
{
}

} // namespace QBTools
