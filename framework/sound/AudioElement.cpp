/*
 * Drives one sound: it builds or reuses a scene object with a source, moves that object between
 * the group's parking roots as the sound starts, pauses and stops, and works out the source's
 * volume. Initialize has to run first, since the other methods skip the source when there is none.
 * Fades scale the absolute volume and write the result to the source alone, so the element's own
 * volume survives them. The one-off fades and timed volume changes advance a timer on each update
 * but do not end themselves; the matching Stop method resets the timer and flag.
 */
#include "framework/sound/AudioElement.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"
#include "framework/sound/AudioSourceInfoScript.h"

namespace QBTools::Sound
{

namespace
{
// How far a fade or volume change has gone, [0, 1]. One of no length is over at once, so it never divides by 0.
float Progress(float elapsed, float duration)
{
    return duration > 0.0f ? Engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
}
} // namespace

Engine::Ptr<AudioElement> AudioElement::Create(const Engine::Ptr<AudioReference>& reference,
                                               const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                                               Engine::AudioRolloffMode rolloffMode)
{
    // The element is held by a Ptr before Initialize runs, because joining a group makes a further
    // Ptr from the bare object with FromThis.
    Engine::Ptr<AudioElement> element(Engine::New<AudioElement>());
    element->Initialize(reference, clip, fadeIn, fadeOut, rolloffMode);
    return element;
}

Engine::Ptr<AudioElement> AudioElement::Create(const Engine::Ptr<AudioReference>& reference,
                                               const Engine::Ptr<AudioGroup>& group,
                                               const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                                               Engine::AudioRolloffMode rolloffMode)
{
    Engine::Ptr<AudioElement> element(Engine::New<AudioElement>());
    element->Initialize(reference, group, clip, fadeIn, fadeOut, rolloffMode);
    return element;
}

// ---- set-up ----

void AudioElement::Initialize(const Engine::Ptr<AudioReference>& reference, const Engine::Ptr<Engine::AudioClip>& clip,
                              float fadeIn, float fadeOut, Engine::AudioRolloffMode rolloffMode)
{
    m_Reference = reference;
    const std::string clipName = clip ? clip->Name() : std::string();
    if (!m_SceneObject)
        m_SceneObject = Engine::SceneObject::Create(clipName);
    else if (m_SceneObject->Name() != clipName)
        QBLog::LogRed("Error", "Using an invalid audio element " + m_SceneObject->Name());
    // Also reached for an object whose components were destroyed by Stop. The source is looked up
    // only after the info script is there, so one already on the object by then is used instead of
    // adding a second.
    if (!m_Source)
    {
        if (!m_SceneObject->GetComponent<AudioSourceInfoScript>()) m_SceneObject->AddComponent<AudioSourceInfoScript>();
        m_Source = m_SceneObject->GetComponent<Engine::AudioSource>();
        if (!m_Source) m_Source = m_SceneObject->AddComponent<Engine::AudioSource>();
    }
    m_Source->SetPlayOnAwake(false);
    m_Source->SetRolloffMode(rolloffMode);
    m_Source->SetClip(clip);
    m_FadeInDuration = fadeIn;
    m_FadeOutDuration = fadeOut;
    // On a first Initialize with a group the link to it is not set yet, so this is the element's
    // own volume alone. With own volume 1 and group volume 0.5 the source holds 1 here, and a
    // fresh Play then sets 0.5.
    m_Source->SetVolume(AbsoluteVolume());
}

void AudioElement::Initialize(const Engine::Ptr<AudioReference>& reference, const Engine::Ptr<AudioGroup>& group,
                              const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                              Engine::AudioRolloffMode rolloffMode)
{
    if (!group)
    {
        QBLog::LogRed("Error", "AudioElement.Initialize AudioGroup is null");
        return;
    }
    // The search goes by name, so it needs a clip, and it is skipped when the element already has
    // an object. It must come before the plain Initialize below, which would otherwise create a
    // new object.
    if (!m_SceneObject && clip)
    {
        // An object parked under "Loaded" is used again, unless another element of the group holds it: two elements
        // on one source would cut and re-level each other's sounds.
        const auto held = [&group](const Engine::Ptr<Engine::SceneObject>& object)
        {
            for (const Engine::Ptr<AudioElement>& other : group->GetElements())
                if (other->m_SceneObject == object) return true;
            return false;
        };
        for (const Engine::Ptr<Engine::SceneObject>& parked : group->LoadedRoot()->Children())
            if (parked && parked->Name() == clip->Name() && !held(parked))
            {
                m_SceneObject = parked;
                break;
            }
    }
    Initialize(reference, clip, fadeIn, fadeOut, rolloffMode);
    const Engine::Ptr<AudioGroup> old = Group();
    // Joining only on a real change keeps a repeated Initialize in the same group from listing the
    // element twice, as AddElement does not check for duplicates.
    if (old != group)
    {
        if (old) old->RemoveElement(this);
        m_Group = group;
        group->AddElement(Engine::Ptr<AudioElement>::FromThis(this));
    }
    // Local zero drops whatever position a reused object kept from its last sound.
    ParkUnder(group->LoadedRoot(), true);
}

// ---- playing ----

void AudioElement::Play()
{
    // Only an object already in one of the group's parking places is moved. One placed elsewhere
    // by Setup3dSound keeps its parent, here and in Pause.
    if (const Engine::Ptr<AudioGroup> group = Group(); group && HasGroupRootAsParent())
        ParkUnder(group->PlayingRoot(), false);
    if (m_Source)
    {
        // A fresh start applies the volume and start time first. Resuming skips both, so the sound
        // goes on from where it was paused at the level the source still has.
        if (!m_IsPaused)
        {
            m_Source->SetVolume(AbsoluteVolume());
            m_Source->SetTime(m_StartTime);
            m_Source->Play();
        }
        else
        {
            m_Source->Resume();
            m_IsPaused = false;
        }
    }
    m_WasPlaying = true;
}

// Ends playback and decides what becomes of the object. Leaving the group drops the list's Ptr to
// this element while members are still written afterwards, so the caller must hold a Ptr of its
// own across the call.
void AudioElement::Stop()
{
    if (m_Source) m_Source->Stop();
    const Engine::Ptr<AudioGroup> group = Group();
    if (m_SceneObject && m_DestroyOnStop)
    {
        // Without a group there is no "Loaded" root to wait under, so the object is destroyed even
        // when the clip should stay loaded.
        if (m_UnloadOnStop || !group)
        {
            Engine::Destroy(m_SceneObject);
            // Clearing the pointer makes the parking step below skip the destroyed object and lets
            // a later Initialize make or find another.
            m_SceneObject = nullptr;
            if (group) group->RemoveElement(this);
        }
        else
        {
            // The clip stays loaded: the bare object waits under "Loaded" for the next element of this clip.
            for (const Engine::Ptr<Engine::Behaviour>& behaviour : m_SceneObject->GetComponents<Engine::Behaviour>())
                Engine::Destroy(behaviour);
        }
    }
    // Unlike Play and Pause, this does not ask for the current parent, so an object that was
    // following something also returns to "Loaded".
    if (m_SceneObject && group) ParkUnder(group->LoadedRoot(), false);
    m_IsPaused = false;
    m_WasPlaying = false;
}

// The paused flag makes the next Play resume instead of restarting. The was-playing mark is left
// alone, so a paused sound still counts as started.
void AudioElement::Pause()
{
    if (const Engine::Ptr<AudioGroup> group = Group(); group && HasGroupRootAsParent())
        ParkUnder(group->PausedRoot(), false);
    if (m_Source) m_Source->Pause();
    m_IsPaused = true;
}

void AudioElement::ParkUnder(const Engine::Ptr<Engine::Node>& root, bool atLocalZero)
{
    if (!m_SceneObject || !root) return;
    Engine::Node& node = m_SceneObject->GetNode();
    // The second argument tells the node to keep its world position, hence the negation.
    node.SetParent(root.Get(), !atLocalZero);
    if (atLocalZero) node.SetLocalPosition(Engine::Vector3(0, 0, 0));
}

// ---- per-frame steps ----

void AudioElement::UpdateUsualFadeAndVolume()
{
    if (!m_Source) return;
    const Engine::Ptr<Engine::AudioClip>& clip = m_Source->Clip();
    if (!clip) return;
    const float t = m_Source->Time();
    const float length = clip->Length();
    const float absolute = AbsoluteVolume();
    if (m_MustFadeOut && t >= length - m_FadeOutDuration)
    {
        m_Source->SetVolume(absolute * (1.0f - Progress(t - (length - m_FadeOutDuration), m_FadeOutDuration)));
        m_ChangingVolume = false;
    }
    else if (m_MustFadeIn && t <= m_FadeInDuration)
    {
        m_Source->SetVolume(absolute * Progress(t, m_FadeInDuration));
        m_ChangingVolume = false;
    }
    else if (!m_ChangingVolume)
        m_Source->SetVolume(absolute);
}

void AudioElement::UpdateFadeInOnce()
{
    m_FadeTimer += Engine::Time::DeltaTime();
    SetSourceVolume(AbsoluteVolume() * Progress(m_FadeTimer, m_FadeOnceDuration));
}

void AudioElement::UpdateFadeOutOnce()
{
    m_FadeTimer += Engine::Time::DeltaTime();
    SetSourceVolume(AbsoluteVolume() * (1.0f - Progress(m_FadeTimer, m_FadeOnceDuration)));
}

// Blends from the stored start level to the current absolute volume. The target is read again on
// each call, so a group volume changed midway is followed.
void AudioElement::UpdateChangeVolume()
{
    m_ChangeVolumeTimer += Engine::Time::DeltaTime();
    SetSourceVolume(m_OldVolume +
                    (AbsoluteVolume() - m_OldVolume) * Progress(m_ChangeVolumeTimer, m_ChangeVolumeDuration));
}

void AudioElement::FollowTransform()
{
    // Only the position is copied; the object's rotation stays its own.
    if (m_TransformToFollow && m_SceneObject) m_SceneObject->GetNode().SetPosition(m_TransformToFollow->Position());
}

void AudioElement::Setup3dSound(bool continueToFollow, const Engine::Ptr<Engine::Node>& transformToFollow,
                                const Engine::Ptr<Engine::Node>& parent)
{
    m_ContinueAfterObjectFollowedDestruction = continueToFollow;
    m_TransformToFollow = transformToFollow;
    m_Is3D = true;
    // The world position is not kept under the new parent; FollowTransform supplies it from the
    // followed object.
    if (m_SceneObject) m_SceneObject->GetNode().SetParent(parent.Get(), false);
}

void AudioElement::Clear3dSound()
{
    m_TransformToFollow = nullptr;
    m_Is3D = false;
    m_ContinueAfterObjectFollowedDestruction = false;
}

// Starts a timed change. The old level has to be read before the new volume is stored, or both
// ends would be equal. With group volume 0.5, going from 1 to 0.4 blends from 0.5 to 0.2 and
// passes 0.35 halfway.
void AudioElement::SettingForVolumeChanged(float newVolume, float changeDuration)
{
    m_ChangeVolumeTimer = 0.0f;
    m_ChangeVolumeDuration = changeDuration;
    m_ChangingVolume = true;
    m_OldVolume = AbsoluteVolume();
    m_Volume = newVolume;
}

void AudioElement::StopFadeInOnce()
{
    m_FadeTimer = 0.0f;
    m_Fading = false;
    // Sets the full level outright, since a fade stopped early leaves the source somewhere below
    // it.
    SetSourceVolume(AbsoluteVolume());
}

void AudioElement::StopFadeOutOnce()
{
    m_FadeTimer = 0.0f;
    m_Fading = false;
    // Silences the source before stopping it; a later fresh Play sets the absolute volume again.
    SetSourceVolume(0.0f);
    Stop();
}

void AudioElement::StopChangeVolume()
{
    m_ChangeVolumeTimer = 0.0f;
    m_ChangingVolume = false;
    SetSourceVolume(AbsoluteVolume());
}

// ---- properties ----

void AudioElement::SetFadeInDuration(float duration)
{
    m_FadeInDuration = duration;
    // A length of 0 or less switches the fade window off, so the clip plays at the absolute volume
    // there.
    m_MustFadeIn = duration > 0.0f;
}

void AudioElement::SetFadeOutDuration(float duration)
{
    m_FadeOutDuration = duration;
    m_MustFadeOut = duration > 0.0f;
}

Engine::Ptr<Engine::AudioClip> AudioElement::Clip() const
{
    return m_Source ? m_Source->Clip() : nullptr;
}
void AudioElement::SetClip(const Engine::Ptr<Engine::AudioClip>& clip)
{
    // The object keeps its old name, and that name is what Initialize compares with a clip's.
    if (m_Source) m_Source->SetClip(clip);
}
float AudioElement::Time() const
{
    return m_Source ? m_Source->Time() : 0.0f;
}
void AudioElement::SetTime(float seconds)
{
    // Moves the current playback only; a fresh Play goes back to the stored start time.
    if (m_Source) m_Source->SetTime(seconds);
}
bool AudioElement::Loop() const
{
    return m_Source && m_Source->Loop();
}
void AudioElement::SetLoop(bool loop)
{
    if (m_Source) m_Source->SetLoop(loop);
}
bool AudioElement::Mute() const
{
    return m_Source && m_Source->Mute();
}
void AudioElement::SetMute(bool mute)
{
    if (m_Source) m_Source->SetMute(mute);
}
float AudioElement::Pitch() const
{
    return m_Source ? m_Source->Pitch() : 0.0f;
}
void AudioElement::SetPitch(float pitch)
{
    if (m_Source) m_Source->SetPitch(pitch);
}
int AudioElement::Priority() const
{
    return m_Source ? m_Source->Priority() : 0;
}
void AudioElement::SetPriority(int priority)
{
    if (m_Source) m_Source->SetPriority(priority);
}
float AudioElement::SourceVolume() const
{
    return m_Source ? m_Source->Volume() : 0.0f;
}
void AudioElement::SetSourceVolume(float volume)
{
    if (m_Source) m_Source->SetVolume(volume);
}
bool AudioElement::IsPlaying() const
{
    return m_Source && m_Source->IsPlaying();
}

// For example, group volume 0.5 and own volume 0.8 give 0.4. Nothing is cached, so a changed group
// volume counts from the next call on.
float AudioElement::AbsoluteVolume() const
{
    const AudioGroup* group = m_Group.Get();
    return group ? group->Volume() * m_Volume : m_Volume;
}

bool AudioElement::HasGroupRootAsParent() const
{
    const AudioGroup* group = m_Group.Get();
    return m_SceneObject && group && group->IsGroupRoot(m_SceneObject->GetNode().Parent());
}

} // namespace QBTools::Sound
