/*
 * The base creation runs first because the load proceeds only for the registered instance.
 */
#include "game/app/QBPlatform_Android.h"

namespace VUDaza
{

void QBPlatform_Android::OnCreate()
{
    QBPlatform::OnCreate();
    LoadCommonBundleAndLoadScene();
}

} // namespace VUDaza
