#pragma once
// EBundleLoading: how the package-file loader reads package files: through a web request, from the file, or from
// the file's bytes read whole first.

#include "engine/base/Enum.h"

namespace QBTools
{

QB_ENUM(EBundleLoading, int, WebRequest = 0, File = 1, Memory = 2)

} // namespace QBTools
