#include "framework/FrameworkTypes.h"

namespace QBTools
{

// Types of framework/sound/ that scene files, templates and lookups by name create.
void RegisterSoundTypes()
{
}

} // namespace QBTools
