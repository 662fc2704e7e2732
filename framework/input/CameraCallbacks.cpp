/*
 * Passes each render notification straight to its callback, testing first because an unset one is
 * empty.
 */
#include "framework/input/CameraCallbacks.h"

namespace QBTools
{

void CameraCallbacks::OnPreCull()
{
    if (m_OnPreCull) m_OnPreCull();
}

void CameraCallbacks::OnPreRender()
{
    if (m_OnPreRender) m_OnPreRender();
}

void CameraCallbacks::OnPostRender()
{
    if (m_OnPostRender) m_OnPostRender();
}

} // namespace QBTools
