/*
 * Runs fades from one static record that the static operations share, using a timer that belongs
 * to a BlackFader behaviour. OnFirstFrame() fills the record; until then ErrorControl() turns
 * every fade down. An accepted fade stores its direction and end action and starts the timer,
 * which calls SetFaderValue() as it advances and OnFaderEnd() when done. Whether the fader object
 * is active doubles as the memory of a black or clear screen between fades.
 */
#include "game/app/BlackFader.h"

#include "engine/ui/Image.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/Finder.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/QBTimer.h"
#include "game/app/Const.h"

namespace VUDaza
{

using QBTools::QBTimer;

namespace
{

struct FaderStatics
{
    Engine::Ptr<Engine::SceneObject> fader;
    Engine::Ptr<Engine::Image> image;
    Engine::Ptr<QBTimer> timer;
    // The behaviour that owns the timer; a fader whose behaviour is gone is no fader.
    Engine::WeakPtr<BlackFader> owner;
    BlackFader::Action onEndFade;
    BlackFader::EFade fade = BlackFader::EFade::Out;
};

FaderStatics& State()
{
    static FaderStatics statics;
    return statics;
}

void RunAtOnce(const BlackFader::Action& action)
{
    // An empty action is allowed, so callers that need no notice can pass {}.
    if (action) action();
}

} // namespace

void BlackFader::OnFirstFrame()
{
    QBBehaviour::OnFirstFrame();
    LoadBlackFader();
}

void BlackFader::LoadBlackFader()
{
    FaderStatics& s = State();
    s.fader = QBTools::AssetManager::InstantiateTemplate(Engine::Value(QBTools::EResourcePath::UI), c_TemplatePath);
    if (!QBTools::EngineExtensions::IsValid(s.fader, c_TemplatePath)) return;
    s.fader->GetNode().SetParent(QBTools::Finder::FindRoot(Engine::Value(Const::ERoot::Canvas)), false);
    s.image = QBTools::Finder::FindComponent<Engine::Image>(s.fader, "Fader", true);
    // Without the image no timer is made, and ErrorControl() then refuses every fade.
    if (QBTools::EngineExtensions::IsValid(s.image, "BlackFader.Fader.Image")) CreateTimer();
    s.fader->SetActive(m_StartActive);
    SetFaderValue(m_StartActive ? 1.0f : 0.0f);
}

void BlackFader::CreateTimer()
{
    FaderStatics& s = State();
    s.timer = ComponentContainer()->AddQBComponent<QBTimer>(true);
    s.owner = Engine::Ptr<BlackFader>::FromThis(this);
    s.timer->SetValue.Add(Engine::Delegate<void(float)>(&BlackFader::SetFaderValue));
    s.timer->OnEnd.Add(Engine::Delegate<void()>(&BlackFader::OnFaderEnd));
    s.timer->SetMaxDeltaTime(1.0f / 30.0f);
}

void BlackFader::OnTeardown()
{
    FaderStatics& s = State();
    // Only the owner of the timer may clear the record; another BlackFader being torn down leaves
    // it alone.
    const bool owned = s.owner.Get() == this;
    const bool cutShort = owned && s.timer && s.timer->IsRunning();
    const Action onEnd = cutShort ? s.onEndFade : Action();
    if (owned)
    {
        s.timer = nullptr;
        s.image = nullptr;
        s.onEndFade = nullptr;
        s.owner = nullptr;
    }
    QBBehaviour::OnTeardown();
    // The action was copied before the record was cleared and runs last. If it asks for a new
    // fade, that request finds no timer and runs its own end action at once.
    RunAtOnce(onEnd);
}

void BlackFader::SetFaderValue(float t)
{
    FaderStatics& s = State();
    if (!s.image) return;
    Engine::Color color = s.image->Color();
    color.a = t;
    s.image->SetColor(color);
    // Repeated at each step so that a screen added to the canvas during the fade does not cover
    // the black.
    if (s.fader) s.fader->GetNode().SetAsLastSibling();
}

void BlackFader::OnFaderEnd()
{
    FaderStatics& s = State();
    // Copied because the action may start another fade, which overwrites s.onEndFade.
    const Action onEnd = s.onEndFade;
    // Hidden before the action runs; otherwise a FadeIn() made from the action would be turned
    // away as already black.
    if (s.fade == EFade::Out && s.fader) s.fader->SetActive(false);
    RunAtOnce(onEnd);
}

bool BlackFader::ErrorControl()
{
    FaderStatics& s = State();
    if (!s.timer || !s.owner.Lock() || !s.image) return false;
    if (s.timer->IsRunning())
    {
        QBTools::QBLog::LogRed("Error", "BlackFader.FadeIn() failed - fader already in use!");
        return false;
    }
    return static_cast<bool>(s.fader);
}

void BlackFader::FadeIn(const Action& onEnd, float seconds)
{
    FaderStatics& s = State();
    // ErrorControl() must come first: it proves that s.fader exists before ActiveSelf() is called
    // on it.
    if (!ErrorControl() || s.fader->ActiveSelf())
    {
        RunAtOnce(onEnd);
        return;
    }
    s.fade = EFade::In;
    s.onEndFade = onEnd;
    s.fader->SetActive(true);
    s.timer->StartTimer(seconds, QBTools::ETimerStyle::SquareRoot, true, QBTools::EDeltaTime::Unscaled);
}

void BlackFader::FadeOut(const Action& onEnd, float seconds)
{
    FaderStatics& s = State();
    if (!ErrorControl() || !s.fader->ActiveSelf())
    {
        RunAtOnce(onEnd);
        return;
    }
    s.fade = EFade::Out;
    s.onEndFade = onEnd;
    // The false runs the value backwards, from 1 to 0; the object stays active until OnFaderEnd()
    // hides it.
    s.timer->StartTimer(seconds, QBTools::ETimerStyle::Linear, false, QBTools::EDeltaTime::Unscaled);
}

bool BlackFader::IsFading()
{
    FaderStatics& s = State();
    return s.timer && s.owner.Lock() && s.timer->IsRunning();
}

Engine::Ptr<Engine::SceneObject> BlackFader::FaderObject()
{
    const Engine::Ptr<Engine::SceneObject>& fader = State().fader;
    return fader ? fader : nullptr;
}

BlackFader::EFade BlackFader::Fade()
{
    return State().fade;
}

void BlackFader::ResetForTests()
{
    // A pending end action is dropped without being run.
    State() = FaderStatics{};
}

} // namespace VUDaza
