/*
 * Fades and scales an object over time by evaluating optional alpha and scale curves each frame.
 * Animate records the starting scale and sets the clock to 0, OnFrame advances it, and End sets it
 * to -1, the idle value, before running the end action. Alpha is applied to the colours stored by
 * FetchStartColors, and scale to the one recorded by Animate, so steps do not build on each other.
 * BumpOnceAndDelete sets up a short-lived animator of this kind on any object.
 */
#include "game/app/UI_BaseAnimator.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/app/UI_BumpAnim.h"

#include <algorithm>
#include <utility>

namespace VUDaza
{

void UI_BaseAnimator::OnCreate()
{
    QBBehaviour::OnCreate();
    if (m_DeactivateAtCreation) GetSceneObject()->SetActive(false);
    // Only what is shown now: an object just deactivated gathers nothing.
    m_Texts = GetComponentsInChildren<Engine::RichTextLabel>();
    m_Images = GetComponentsInChildren<Engine::Image>();
    m_TextsColors.assign(m_Texts.size(), Engine::Color::White());
    m_ImagesColors.assign(m_Images.size(), Engine::Color::White());
    FetchStartColors();
    // Animate activates the object again, even if it was deactivated above.
    if (m_AnimateAtStart) Animate();
}

void UI_BaseAnimator::OnFrame()
{
    QBBehaviour::OnFrame();
    // Zero counts as running, so that an animation just started gets its first step.
    if (m_CurrentAnimationTime >= 0) UpdateAnimation();
}

bool UI_BaseAnimator::Animate(const Engine::Ptr<Engine::Node>& anchor, ActionDlg onEnd)
{
    // A running animation refuses a new one, and the new end action is dropped. At exactly 0 no
    // step has scaled the node yet, so a restart still records the right scale.
    if (m_CurrentAnimationTime > 0) return false;
    Engine::Node& node = GetNode();
    if (anchor) node.SetPosition(anchor->Position());
    m_StartScale = node.LocalScale();
    m_OnEnd = std::move(onEnd);
    GetSceneObject()->SetActive(true);
    if (m_FetchColorAtAnimStart) FetchStartColors();
    m_CurrentAnimationTime = 0;
    // Applied at once, so the object does not show at its full alpha until the next frame. The
    // scale curve waits for the first step.
    if (m_Alpha) SetAlpha(m_Alpha->Evaluate(0));
    return true;
}

void UI_BaseAnimator::UpdateAnimation()
{
    // Unscaled time keeps the animation running while game time is slowed or paused.
    m_CurrentAnimationTime += Engine::Time::UnscaledDeltaTime();
    // The floor of 0.01 prevents a division by zero. With a duration of 0.2, 0.05 seconds in gives
    // t = 0.25.
    const float t = Engine::Mathf::Clamp01(m_CurrentAnimationTime / std::max(m_AnimationTime, 0.01f));
    if (m_Alpha) SetAlpha(m_Alpha->Evaluate(t));
    if (m_Scale) GetNode().SetLocalScale(m_StartScale * m_Scale->Evaluate(t));
    // Tested after the curves are applied: at 0.23 of 0.2 seconds t is held at 1, so the final
    // values are set before the end.
    if (m_CurrentAnimationTime >= m_AnimationTime) End();
}

void UI_BaseAnimator::End()
{
    // Held locally because it is still needed after the animator's own destruction is requested.
    const Engine::Ptr<Engine::SceneObject> obj = GetSceneObject();
    if (m_DeactivateAtAnimEnd && obj) obj->SetActive(false);
    // Idle before the action runs, so the action may call Animate on this animator again.
    m_CurrentAnimationTime = -1;
    // The animator leaves before the end action runs, so that the action may bump the same object again.
    if (m_DestroyScriptAtAnimationEnd) Engine::Destroy(Engine::Ptr<Engine::Object>::FromThis(this));
    // The action belongs to the animation that ended: a later End (Stop on an idle animator) does not run it again.
    const ActionDlg onEnd = std::exchange(m_OnEnd, nullptr);
    if (onEnd) onEnd();
    // Comes last, so the end action can still use the object.
    if (m_DestroyAtAnimationEnd && obj) Engine::Destroy(obj);
}

void UI_BaseAnimator::Stop()
{
    m_CurrentAnimationTime = -1;
    // Stopping early still runs the end action and obeys the deactivate and destroy settings. The
    // colours are put back afterwards; the scale stays where the last step left it.
    End();
    ResetStartColors();
}

Engine::Color UI_BaseAnimator::GetColorAlpha(const Engine::Color& color, float a)
{
    // Multiplies instead of replacing: a start alpha of 0.5 at a curve value of 0.5 gives 0.25, so
    // translucent parts stay in proportion.
    return Engine::Color(color.r, color.g, color.b, color.a * a);
}

void UI_BaseAnimator::SetAlpha(float a)
{
    for (size_t i = 0; i < m_Images.size() && i < m_ImagesColors.size(); ++i)
        if (m_Images[i]) m_Images[i]->SetColor(GetColorAlpha(m_ImagesColors[i], a));
    for (size_t i = 0; i < m_Texts.size() && i < m_TextsColors.size(); ++i)
        if (m_Texts[i]) m_Texts[i]->SetColor(GetColorAlpha(m_TextsColors[i], a));
}

void UI_BaseAnimator::FetchStartColors()
{
    // Keeps the colour lists as long as the control lists, which they match by index. The colours
    // shown at this moment become the base for later fades.
    m_TextsColors.resize(m_Texts.size(), Engine::Color::White());
    m_ImagesColors.resize(m_Images.size(), Engine::Color::White());
    for (size_t i = 0; i < m_Texts.size(); ++i)
        if (m_Texts[i]) m_TextsColors[i] = m_Texts[i]->Color();
    for (size_t i = 0; i < m_Images.size(); ++i)
        if (m_Images[i]) m_ImagesColors[i] = m_Images[i]->Color();
}

void UI_BaseAnimator::ResetStartColors()
{
    for (size_t i = 0; i < m_Texts.size() && i < m_TextsColors.size(); ++i)
        if (m_Texts[i]) m_Texts[i]->SetColor(m_TextsColors[i]);
    for (size_t i = 0; i < m_Images.size() && i < m_ImagesColors.size(); ++i)
        if (m_Images[i]) m_Images[i]->SetColor(m_ImagesColors[i]);
}

void UI_BaseAnimator::SetText(const std::string& text, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_Texts.size() && m_Texts[static_cast<size_t>(index)])
        m_Texts[static_cast<size_t>(index)]->SetText(text);
}

void UI_BaseAnimator::CreateDefaultCurves(float magicValue)
{
    (void)magicValue;
}

void UI_BaseAnimator::BumpOnceAndDelete(const Engine::Ptr<Engine::SceneObject>& obj,
                                        const Engine::Ptr<Engine::Node>& anchor, ActionDlg onEnd, float strength)
{
    // A bump that already ended and waits for its teardown is no longer found here.
    if (!obj || obj->GetComponent<UI_BumpAnim>()) return;
    const Engine::Ptr<UI_BumpAnim> anim = obj->AddComponent<UI_BumpAnim>();
    // On an object shown now the creation hook has run (and hidden it until Animate); on one that is not, the hook
    // comes later and must not hide the object being bumped.
    anim->m_DeactivateAtCreation = false;
    anim->m_AnimationTime = 0.2f;
    anim->m_DeactivateAtAnimEnd = false;
    anim->m_AnimateAtStart = false;
    anim->m_DestroyAtAnimationEnd = false;
    anim->m_DestroyScriptAtAnimationEnd = true;
    // A strength of 1 passes 0.2. The curves come before Animate, which already evaluates the
    // alpha curve at 0.
    anim->CreateDefaultCurves(strength * 0.2f);
    anim->Animate(anchor, std::move(onEnd));
}

std::vector<std::vector<float>> UI_BaseAnimator::KeysOf(const std::optional<Engine::KeyframeCurve>& curve)
{
    std::vector<std::vector<float>> keys;
    if (curve)
        for (const Engine::Keyframe& k : curve->Keys())
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent, k.inWeight, k.outWeight});
    return keys;
}

std::optional<Engine::KeyframeCurve> UI_BaseAnimator::CurveOf(const std::vector<std::vector<float>>& keys)
{
    // No keys means no curve, which mirrors what KeysOf returns for a missing one.
    if (keys.empty()) return std::nullopt;
    Engine::KeyframeCurve curve;
    for (const std::vector<float>& k : keys)
    {
        // Short rows are filled with zeros: {0.5, 1} gives time 0.5, value 1, and zero tangents
        // and weights.
        const auto at = [&k](size_t i) { return i < k.size() ? k[i] : 0.0f; };
        curve.AddKey(Engine::Keyframe(at(0), at(1), at(2), at(3), at(4), at(5)));
    }
    return curve;
}

} // namespace VUDaza
