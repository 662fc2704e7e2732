/*
 * Turns a tap, a countdown or a restore into a walk from a start object up through its active
 * ancestors, hitting the interactives found there. A normal hit makes two passes, one before the
 * bump and one at its end; the start object is remembered in between so that the second pass knows
 * where to begin. A restore runs both passes back to back, without bump or sound. Targets sit in a
 * static list from OnCreate to OnTeardown. The group functions look rewards up by group number and
 * send them through the same OnHit.
 */
#include "game/gameplay/HitableObject.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Time.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/EngineExtensionsNodes.h"
#include "game/app/Const.h"
#include "game/app/UI_BaseAnimator.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/gameplay/ComponentHelper.h"
#include "game/gameplay/InteractiveActivator.h"
#include "game/gameplay/InteractiveGroupObjective.h"
#include "game/sound/SoundPlayer.h"

#include <cmath>

namespace VUDaza
{

namespace
{
// Bounds shorter than this are taken as empty: they would grow without limit.
constexpr float c_MinEnlargeableLength = 1e-6f;

// The interactives on `start` and its active ancestors, the object's own first, then upward.
std::vector<Engine::Ptr<InteractiveObject>> InteractivesUpward(const Engine::Ptr<Engine::SceneObject>& start)
{
    std::vector<Engine::Ptr<InteractiveObject>> found;
    // An inactive object is skipped but does not end the walk, so interactives on an active
    // ancestor above it are still collected.
    for (Engine::Ptr<Engine::SceneObject> object = start; object; object = object->Parent())
        if (object->ActiveInHierarchy())
            for (auto& interactive : object->GetComponents<InteractiveObject>())
                found.push_back(std::move(interactive));
    return found;
}
} // namespace

std::vector<Engine::Ptr<HitableObject>>& HitableObject::s_HitableObjects()
{
    static std::vector<Engine::Ptr<HitableObject>> list;
    return list;
}

const std::vector<Engine::Ptr<HitableObject>>& HitableObject::HitableObjects()
{
    return s_HitableObjects();
}

Engine::Event<const Engine::Ptr<InteractiveObject>&, bool>& HitableObject::OnInteractiveHit()
{
    static Engine::Event<const Engine::Ptr<InteractiveObject>&, bool> event;
    return event;
}

void HitableObject::OnCreate()
{
    QBBehaviour::OnCreate();
    // Only a user target gets a collider. For the others m_Collider stays null and HitOrigin falls
    // back to the own object.
    if (m_HitableByUser)
    {
        m_Collider = ComponentHelper::FindInChildrenOrCreateOnRenderer<Engine::Collider, Engine::BoxCollider>(
            GetSceneObject(), true);
        if (m_Collider)
        {
            // Without settings the minimum is 0, which gives a factor of 1 and leaves the collider
            // at its authored size.
            const auto settings = SettingsTBL::Instance();
            EnlargeCollider(*m_Collider, settings ? settings->ColliderSizeMin : 0.0f);
        }
    }
    QBTools::EngineExtensions::SetLayer(GetSceneObject(), static_cast<int>(Const::ELayer::Interactive));
    s_HitableObjects().push_back(Engine::Ptr<HitableObject>::FromThis(this));
}

void HitableObject::EnlargeCollider(Engine::Collider& collider, float minLength)
{
    // The length is the diagonal of the bounds: a size of (3, 4, 0) gives 5, so a minimum of 10
    // doubles the collider, while a minimum of 4 changes nothing.
    const float length = collider.Bounds().Size().Magnitude();
    // The comparison is negated so that a NaN length returns here too; a plain "less than" would
    // let it through.
    if (!(length >= c_MinEnlargeableLength) || !std::isfinite(length)) return;
    const float factor = std::max(minLength / length, 1.0f);
    if (factor <= 1.0f || !std::isfinite(factor)) return;
    if (auto* box = dynamic_cast<Engine::BoxCollider*>(&collider))
    {
        const Engine::Vector3 size = box->Size() * factor;
        // A product that overflows is dropped and the old size stays.
        if (std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z)) box->SetSize(size);
    }
    else if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(&collider))
    {
        const float radius = sphere->Radius() * factor;
        if (std::isfinite(radius)) sphere->SetRadius(radius);
    }
    else if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(&collider))
    {
        const float radius = capsule->Radius() * factor;
        const float height = capsule->Height() * factor;
        if (std::isfinite(radius) && std::isfinite(height))
        {
            capsule->SetRadius(radius);
            capsule->SetHeight(height);
        }
    }
}

void HitableObject::OnFrame()
{
    QBBehaviour::OnFrame();
    if (m_AutoHitTime <= 0.0f) return;
    m_AutoHitTime -= Engine::Time::DeltaTime();
    // The countdown fires once, because OnHit sets the time back to -1. With 0.05 s left and a
    // frame of 0.1 s the time reaches -0.05 and the hit runs in this frame.
    if (m_AutoHitTime <= 0.0f) OnHit(HitOrigin(), false);
}

void HitableObject::OnTeardown()
{
    QBBehaviour::OnTeardown();
    m_Collider = nullptr;
    auto& list = s_HitableObjects();
    // Entries are compared by address, and the loop must stop after the erase because the iterator
    // is no longer valid.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == this)
        {
            list.erase(it);
            break;
        }
}

Engine::Ptr<Engine::SceneObject> HitableObject::HitOrigin() const
{
    // The collider may sit on a child; starting there also takes in the interactives between that
    // child and this object.
    if (m_Collider) return m_Collider->GetSceneObject();
    return GetSceneObject();
}

void HitableObject::OnHit(const Engine::Ptr<Engine::SceneObject>& startObject, bool restore)
{
    m_StartObject = startObject;
    // Cancels a pending automatic hit, so a tap during the countdown is not followed by a second
    // hit.
    m_AutoHitTime = -1.0f;
    if (m_DeactivateColliderAtHit && m_Collider) m_Collider->SetEnabled(false);
    HitInteractives(startObject, false, restore);
    // With no bump there is no end to wait for, so the second pass follows at once. A restore
    // takes this branch whatever the animation is.
    if (m_OnHitAnimation == Const::EAnimation::None || restore)
        HitInteractives(startObject, true, restore);
    else if (m_OnHitAnimation == Const::EAnimation::Bump)
        // An object already bumping starts no second bump: the running one's end runs the pass once, from the
        // latest start object.
        UI_BaseAnimator::BumpOnceAndDelete(
            GetSceneObject(), nullptr,
            [weak = Engine::WeakPtr<HitableObject>(Engine::Ptr<HitableObject>::FromThis(this))]
            {
                // The target may be destroyed while it bumps, so the action holds it weakly and
                // skips the pass in that case.
                if (const auto target = weak.Lock()) target->OnAnimationEnd();
            },
            m_OnHitAnimationStrength);
    else
    {
        Engine::Console::Log("HitableObject.OnHit() is having an unexpected value, skipping animation - "
                             "m_OnHitAnimation: " +
                             Engine::EnumName(m_OnHitAnimation));
        // The second pass still runs, otherwise the interactives that wait for the animation would
        // miss this hit.
        OnAnimationEnd();
    }
    if (PlayActionInProgressSound(startObject, restore))
        SoundPlayer::PlaySound(Engine::Value(Const::EFeedbackSound::ActionInProgress), 1.0f);
}

void HitableObject::Restore()
{
    OnHit(HitOrigin(), true);
}

void HitableObject::OnAnimationEnd()
{
    // The start object may be gone by the end of the bump; Lock then gives null and
    // HitInteractives returns without a hit.
    HitInteractives(m_StartObject.Lock(), true, false);
}

void HitableObject::ActivateCollider(bool active)
{
    if (m_Collider) m_Collider->SetEnabled(active);
}

std::vector<Engine::Ptr<InteractiveObject>> HitableObject::FindInteractiveObjects() const
{
    return InteractivesUpward(HitOrigin());
}

void HitableObject::HitInteractives(const Engine::Ptr<Engine::SceneObject>& startObject, bool postAnimation,
                                    bool restore)
{
    if (!startObject) return;
    // Collected first: a hit may show, hide or destroy objects of the chain.
    const std::vector<Engine::Ptr<InteractiveObject>> interactives = InteractivesUpward(startObject);
    for (const auto& interactive : interactives)
    {
        // An earlier hit of this pass may have destroyed the interactive, hence the null test. The
        // flag shares the chain out between the two passes: what is skipped here is left for the
        // other one.
        if (!interactive || interactive->ApplyPostAnimation() != postAnimation) continue;
        if (restore && !interactive->ApplyOnRestore()) continue;
        interactive->OnHit(restore);
        OnInteractiveHit().Invoke(interactive, restore);
    }
}

bool HitableObject::PlayActionInProgressSound(const Engine::Ptr<Engine::SceneObject>& startObject, bool restore)
{
    if (restore) return false;
    // Looks at the interactives of both passes, so one that is hit only after the bump already
    // silences the sound.
    for (const auto& interactive : InteractivesUpward(startObject))
        if (interactive->PlaysOwnHitSound()) return false;
    return true;
}

void HitableObject::PreSaveGroup(int group)
{
    // Only the save happens here; hitting the rewards is left to HitGroupObjectives.
    for (const auto& reward : InteractiveGroupObjective::GetGroupInteractions(group))
        reward->SaveObjectFound();
}

Engine::Vector3 HitableObject::GetGroupObjectivesPosition(int group)
{
    const std::string mapName(Engine::EnumName(BaseSceneManager::Map()));
    const InteractiveGroupObjective::List rewards = InteractiveGroupObjective::GetGroupInteractions(group);
    if (rewards.empty())
    {
        Engine::Console::LogError("HitableObject.GetGroupObjectivesPosition() failed - there is no "
                                  "InteractiveGroupObjective linked against objectiveGroupIdx: " +
                                  std::to_string(group) + " - Map: " + mapName);
        return Engine::Vector3::Zero();
    }
    if (rewards.size() > 1)
        Engine::Console::LogError("HitableObject.GetGroupObjectivesPosition() is at trouble - there is more than one "
                                  "InteractiveGroupObjective linked against objectiveGroupIdx: " +
                                  std::to_string(group) + " - Map: " + mapName);
    // The first reward that asks for the average and has a filled activator decides. One that asks
    // without such an activator gets an error line and the search goes on.
    for (const auto& reward : rewards)
    {
        if (!reward->ZoomToAveragePosition()) continue;
        const auto activator = reward->GetComponent<InteractiveActivator>();
        if (activator && !activator->Others().empty())
        {
            Engine::Vector3 sum = Engine::Vector3::Zero();
            int count = 0;
            // Empty entries count neither in the sum nor in the divisor: objects at x 2 and x 6
            // with an empty entry between them give 4. The count is tested before the division
            // because all entries may be empty.
            for (const auto& other : activator->Others())
                if (other)
                {
                    sum = sum + other->GetNode().Position();
                    ++count;
                }
            return count > 0 ? sum / static_cast<float>(count) : Engine::Vector3::Zero();
        }
        Engine::Console::LogError("HitableObject.GetGroupObjectivesPosition() is at trouble - there is no "
                                  "InteractiveActivator linked against InteractiveGroupObjective - "
                                  "objectiveGroupIdx: " +
                                  std::to_string(group) + " - " + reward->GetSceneObject()->Name() +
                                  " - Map: " + mapName);
    }
    // Reached when no reward asks for the average, or when none that asks has a filled activator.
    return rewards.front()->GetNode().Position();
}

void HitableObject::HitGroupObjectives(int group, bool restore)
{
    const InteractiveGroupObjective::List rewards = InteractiveGroupObjective::GetGroupInteractions(group);
    for (const auto& reward : rewards)
    {
        const auto target = reward->GetComponent<HitableObject>();
        if (!QBTools::EngineExtensions::IsValid(target, "HitableObject")) continue;
        // A user target waits for its own tap.
        if (target->HitableByUser()) continue;
        target->OnHit(reward->GetSceneObject(), restore);
    }
    // One sound serves the whole group, whatever the number of rewards, and it also plays when the
    // loop skipped them as user targets.
    if (!restore && !rewards.empty()) SoundPlayer::PlaySound(Engine::Value(Const::EObjectiveSound::Group), 1.0f);
}

void HitableObject::ResetForTests()
{
    // The list and the event are function statics that live as long as the process, so entries and
    // listeners would carry over from one test to the next.
    s_HitableObjects().clear();
    OnInteractiveHit().Clear();
}

} // namespace VUDaza
