#pragma once
// UI_BaseAnimator: a one-shot animation of a GUI object over normalized time, from two curves: the alpha curve scales
// the alpha of every label and image gathered below the object, the scale curve multiplies the object's scale at the
// start of the animation. An animator is idle (m_CurrentAnimationTime -1) or running (0 to m_AnimationTime); Animate
// is refused while it runs. Timing uses the unscaled frame time.
//
// BumpOnceAndDelete is the common use: it bumps any object once (a short swell of its scale) and removes the animator
// at the end, so that the object can be bumped again.
//
//   UI_BaseAnimator::BumpOnceAndDelete(icon, nullptr, [this] { OnBumped(); }, 1.0f);

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "engine/render/KeyframeCurve.h"
#include "engine/scene/Node.h"
#include "framework/core/QBBehaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class Image;
class RichTextLabel;
} // namespace Engine

namespace VUDaza
{

class UI_BaseAnimator : public QBTools::QBBehaviour
{
public:
    using ActionDlg = Engine::Delegate<void()>;

    // The animated graphics and their start colours (same lengths), gathered at creation.
    std::vector<Engine::Ptr<Engine::RichTextLabel>> m_Texts;
    std::vector<Engine::Color> m_TextsColors;
    std::vector<Engine::Ptr<Engine::Image>> m_Images;
    std::vector<Engine::Color> m_ImagesColors;
    // Values over normalized time [0, 1]; absent until authored or made by CreateDefaultCurves.
    std::optional<Engine::KeyframeCurve> m_Alpha;
    std::optional<Engine::KeyframeCurve> m_Scale;
    // Duration, seconds.
    float m_AnimationTime = 1.0f;
    // Elapsed seconds of the running animation; -1 while idle.
    float m_CurrentAnimationTime = -1.0f;
    // End action of the running animation; may be empty.
    ActionDlg m_OnEnd;
    bool m_DeactivateAtCreation = true;
    bool m_DeactivateAtAnimEnd = true;
    bool m_AnimateAtStart = false;
    bool m_DestroyAtAnimationEnd = false;
    bool m_DestroyScriptAtAnimationEnd = false;
    // Re-read the start colours at every Animate (otherwise only at creation).
    bool m_FetchColorAtAnimStart = false;
    // The local scale when the running animation started.
    Engine::Vector3 m_StartScale = Engine::Vector3(1, 1, 1);

    void OnCreate() override;
    void OnFrame() override;

    // Starts the animation unless one runs: moves the object to the anchor's world position (when given), keeps the
    // local scale, the end action, activates the object and applies the alpha at 0. True when it started.
    bool Animate(const Engine::Ptr<Engine::Node>& anchor = nullptr, ActionDlg onEnd = nullptr);
    // Advances the running animation by the unscaled frame time; ends it when its time is up.
    void UpdateAnimation();
    // Returns to idle: deactivates the object (m_DeactivateAtAnimEnd), runs the end action, then destroys the
    // animator or its object when asked. NOTE: may destroy this component or its object.
    void End();
    // Ends at once and gives every graphic its start colour back.
    void Stop();
    // Every gathered graphic gets its start colour with its alpha multiplied by `a`.
    virtual void SetAlpha(float a);
    void FetchStartColors();
    void ResetStartColors();
    // The text of the gathered label at `index`; nothing for an index out of range.
    void SetText(const std::string& text, int index);
    // Makes the curves an animation needs when they are absent; nothing in the base.
    virtual void CreateDefaultCurves(float magicValue);

    // Bumps `obj` once (0.2 s, a swell of 1 + 0.2 x strength at mid-time) with a UI_BumpAnim that removes itself at
    // the end; the end action runs then. Nothing for no object or an object that is being bumped.
    static void BumpOnceAndDelete(const Engine::Ptr<Engine::SceneObject>& obj,
                                  const Engine::Ptr<Engine::Node>& anchor = nullptr, ActionDlg onEnd = nullptr,
                                  float strength = 1.0f);

    // `color` with its alpha multiplied by `a`.
    static Engine::Color GetColorAlpha(const Engine::Color& color, float a);

    // Curves in files: one list of [time, value, inTangent, outTangent, inWeight, outWeight] per key (missing
    // entries 0); an empty list is no curve.
    std::vector<std::vector<float>> AlphaKeys() const { return KeysOf(m_Alpha); }
    void SetAlphaKeys(std::vector<std::vector<float>> keys) { m_Alpha = CurveOf(keys); }
    std::vector<std::vector<float>> ScaleKeys() const { return KeysOf(m_Scale); }
    void SetScaleKeys(std::vector<std::vector<float>> keys) { m_Scale = CurveOf(keys); }

private:
    static std::vector<std::vector<float>> KeysOf(const std::optional<Engine::KeyframeCurve>& curve);
    static std::optional<Engine::KeyframeCurve> CurveOf(const std::vector<std::vector<float>>& keys);
};

} // namespace VUDaza
