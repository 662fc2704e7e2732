#pragma once
// CameraCallbacks: placed on a camera's object, it forwards the camera's three render notifications (before it culls,
// before it draws, after it drew) to callbacks set in code.

#include "engine/base/Delegate.h"
#include "framework/core/QBBehaviour.h"

namespace QBTools
{

class CameraCallbacks : public QBBehaviour
{
public:
    using CameraEventDlg = Engine::Delegate<void()>;

    // The callbacks; none unless set. An empty one is skipped.
    const CameraEventDlg& OnPreCullCB() const { return m_OnPreCull; }
    void SetOnPreCullCB(CameraEventDlg callback) { m_OnPreCull = std::move(callback); }
    const CameraEventDlg& OnPreRenderCB() const { return m_OnPreRender; }
    void SetOnPreRenderCB(CameraEventDlg callback) { m_OnPreRender = std::move(callback); }
    const CameraEventDlg& OnPostRenderCB() const { return m_OnPostRender; }
    void SetOnPostRenderCB(CameraEventDlg callback) { m_OnPostRender = std::move(callback); }

    void OnPreCull() override;
    void OnPreRender() override;
    void OnPostRender() override;

private:
    CameraEventDlg m_OnPreCull;
    CameraEventDlg m_OnPreRender;
    CameraEventDlg m_OnPostRender;
};

} // namespace QBTools
