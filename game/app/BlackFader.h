#pragma once
// BlackFader: the one full-screen black fade of the game, driven through static operations. At its first frame it
// clones "Common/BlackFader" under the named root "Canvas" (its image "Fader" is the black), shown and opaque when
// m_StartActive. FadeIn blackens the screen (alpha 0 to 1, square-root shaped), FadeOut clears it (1 to 0, linear);
// both run on unscaled time and a frame never advances a fade by more than 1/30 s. One fade at a time: a fade asked
// while another runs is refused with an "Error" line and its end action runs at once; so does a FadeIn on a black
// screen or a FadeOut on a clear one. Without the template, its image, or once the fader's objects are destroyed,
// every fade just runs its end action at once, and a fade cut short by the fader's teardown still runs its end action:
// nothing ever waits for a fade that cannot end.
//
// Exactly one BlackFader should exist, and it must have reached its first frame before the first fade. Main thread.

#include "engine/base/Delegate.h"
#include "framework/core/QBBehaviour.h"

namespace Engine
{
class Image;
}

namespace QBTools
{
class QBTimer;
}

namespace VUDaza
{

class BlackFader : public QBTools::QBBehaviour
{
public:
    QB_NESTED_ENUM(EFade, int, In = 0, Out = 1)

    using Action = Engine::Delegate<void()>;

    static constexpr const char* c_TemplatePath = "Common/BlackFader";

    void OnFirstFrame() override;
    void OnTeardown() override;

    // Blackens the screen over `seconds`, then runs `onEnd` (see the class comment for refusals).
    static void FadeIn(const Action& onEnd, float seconds);
    // Clears the screen over `seconds`, then hides the fader and runs `onEnd`.
    static void FadeOut(const Action& onEnd, float seconds);
    // A fade runs.
    static bool IsFading();
    // The fader's object (none before the first frame, or once destroyed).
    static Engine::Ptr<Engine::SceneObject> FaderObject();
    static EFade Fade();

    static void ResetForTests();

    // The fader starts shown (black).
    bool m_StartActive = false;

private:
    void LoadBlackFader();
    void CreateTimer();
    static void SetFaderValue(float t);
    static void OnFaderEnd();
    static bool ErrorControl();
};

} // namespace VUDaza
