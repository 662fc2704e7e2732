/*
 * Creation comes before the load, which returns early unless this object is registered.
 */
#include "game/app/QBPlatform_Standalone.h"

namespace VUDaza
{

void QBPlatform_Standalone::OnCreate()
{
    QBPlatform::OnCreate();
    LoadCommonBundleAndLoadScene();
}

} // namespace VUDaza
