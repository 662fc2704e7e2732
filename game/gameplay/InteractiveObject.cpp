/*
 * Gives interactives a life cycle that two callers can share: their own creation and teardown, and
 * an initializer above them. Two flags let OnInitialize and OnDelete run at most once each, in
 * that order.
 */
#include "game/gameplay/InteractiveObject.h"

#include "engine/physics/Collider.h"
#include "framework/core/Finder.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/FxPlayer.h"

namespace VUDaza
{

void InteractiveObject::Initialize()
{
    if (m_Initialized) return;
    // Set before the call, so a nested Initialize returns at once.
    m_Initialized = true;
    OnInitialize();
}

void InteractiveObject::Delete()
{
    if (!m_Initialized || m_Deleted) return;
    m_Deleted = true;
    OnDelete();
}

void InteractiveObject::OnCreate()
{
    QBBehaviour::OnCreate();
    // An initializer may have called Initialize before this runs, so OnInitialize cannot count on
    // m_Size being measured.
    if (const Engine::Ptr<Engine::Collider> collider = GetComponentInChildren<Engine::Collider>(true))
        m_Size = collider->Bounds().Size().Magnitude();
    Initialize();
}

void InteractiveObject::OnTeardown()
{
    QBBehaviour::OnTeardown();
    Delete();
}

void InteractiveObject::SaveObjectFound()
{
    ProgressionSave::SetObjectiveFound(BaseSceneManager::SceneName(), GetSceneObject()->Name());
}

void InteractiveObject::PlayFX(Const::EFx fx, float sizeCoef)
{
    const Engine::Ptr<Engine::Node> anchor = FindFXAnchor();
    // The effect's size is a quarter of the collider's diagonal times the coefficient: a diagonal
    // of 8 at 0.5 gives 1.
    FxPlayer::Create(fx, anchor->Position(), nullptr, true, m_Size * 0.25f * sizeCoef);
}

Engine::Ptr<Engine::Node> InteractiveObject::FindFXAnchor()
{
    // The cache does not own the node; if it is gone, the search runs again and falls back to the
    // object's own node.
    if (Engine::Ptr<Engine::Node> cached = m_FXAnchor.Lock()) return cached;
    Engine::Ptr<Engine::Node> anchor = QBTools::Finder::FindTransform(NodePtr(), "FXAnchor");
    if (!anchor) anchor = NodePtr();
    m_FXAnchor = anchor;
    return anchor;
}

} // namespace VUDaza
