#pragma once
// AudioElement: one sound of the sound manager, a scene object (named after its clip) with one audio source and an
// AudioSourceInfoScript, made for a reference and, usually, a group. The manager hands elements out per clip, pools
// them when they stop and runs their per-frame steps; users set the flags and volume of an element they were given.
//
// Volumes: the element's own volume times its group's volume is its absolute volume, which the source gets when the
// element plays and, as the clip-time fades allow, every frame. Clip-time fades (FadeInDuration, FadeOutDuration,
// enabled by their must-fade flags) follow the source's playback time; the explicit fades and timed volume changes of
// the manager follow the scaled frame time. A fade or change of duration 0 gives at once the volume it ends at.
//
// Scene places: with a group the object lies under the group's "Loaded" root when ready, "Playing" while it plays,
// "Paused" while paused and "Empty" once its clip was unloaded; an element that follows an object lies under the
// manager's "Sound3D" object; an element without group lies at the top of the scene. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBObject.h"
#include "framework/sound/AudioGroup.h"
#include "framework/sound/AudioReference.h"

namespace QBTools::Sound
{

class AudioElement : public QBObject
{
public:
    // Volume and old volume 1; nothing else is set up (use Create).
    AudioElement() = default;
    // A new element, then the matching Initialize.
    static Engine::Ptr<AudioElement> Create(const Engine::Ptr<AudioReference>& reference,
                                            const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                                            Engine::AudioRolloffMode rolloffMode);
    static Engine::Ptr<AudioElement> Create(const Engine::Ptr<AudioReference>& reference,
                                            const Engine::Ptr<AudioGroup>& group,
                                            const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                                            Engine::AudioRolloffMode rolloffMode);

    // Takes the reference; makes the object (named after the clip) when there is none, and its source and info script
    // when there is no live source; the source gets play-on-awake off, the rolloff mode, the clip and the absolute
    // volume. The fade lengths are set, their must-fade flags are left as they are. An object of another name than
    // the clip's is kept with an "Error" line.
    void Initialize(const Engine::Ptr<AudioReference>& reference, const Engine::Ptr<Engine::AudioClip>& clip,
                    float fadeIn, float fadeOut, Engine::AudioRolloffMode rolloffMode);
    // The same in a group: without an object, the group's parked object of the clip's name is taken if there is one;
    // the element joins the group (leaving another) and its object goes under "Loaded". No group: an "Error" line and
    // nothing else.
    void Initialize(const Engine::Ptr<AudioReference>& reference, const Engine::Ptr<AudioGroup>& group,
                    const Engine::Ptr<Engine::AudioClip>& clip, float fadeIn, float fadeOut,
                    Engine::AudioRolloffMode rolloffMode);

    // Starts the source from StartTime at the absolute volume (or resumes it when paused); the object goes under
    // "Playing".
    void Play();
    // Stops the source. With destroy-on-stop the object is destroyed (with unload-on-stop or without group) or loses
    // its components (source and info script, rebuilt by the next Initialize). A remaining object of a group goes under
    // "Loaded".
    void Stop();
    void Pause();

    // ---- per-frame steps run by the manager ----
    // Clip-time fades; a fade-out window wins over a fade-in window.
    void UpdateUsualFadeAndVolume();
    void UpdateFadeInOnce();
    void UpdateFadeOutOnce();
    void UpdateChangeVolume();
    // The object takes the followed object's world position.
    void FollowTransform();
    void Setup3dSound(bool continueToFollow, const Engine::Ptr<Engine::Node>& transformToFollow,
                      const Engine::Ptr<Engine::Node>& parent);
    void SettingForVolumeChanged(float newVolume, float changeDuration);
    void StopFadeInOnce();
    void StopFadeOutOnce();
    void StopChangeVolume();

    // ---- properties ----
    float FadeInDuration() const { return m_FadeInDuration; }
    // Also sets must-fade-in to duration > 0.
    void SetFadeInDuration(float duration);
    float FadeOutDuration() const { return m_FadeOutDuration; }
    void SetFadeOutDuration(float duration);
    bool MustFadeIn() const { return m_MustFadeIn; }
    bool MustFadeOut() const { return m_MustFadeOut; }
    float FadeOnceDuration() const { return m_FadeOnceDuration; }
    void SetFadeOnceDuration(float duration) { m_FadeOnceDuration = duration; }
    float ChangeVolumeDuration() const { return m_ChangeVolumeDuration; }
    void SetChangeVolumeDuration(float duration) { m_ChangeVolumeDuration = duration; }
    float FadeTimer() const { return m_FadeTimer; }
    void SetFadeTimer(float seconds) { m_FadeTimer = seconds; }
    float ChangeVolumeTimer() const { return m_ChangeVolumeTimer; }
    void SetChangeVolumeTimer(float seconds) { m_ChangeVolumeTimer = seconds; }
    bool Fading() const { return m_Fading; }
    void SetFading(bool fading) { m_Fading = fading; }
    bool ChangingVolume() const { return m_ChangingVolume; }
    void SetChangingVolume(bool changing) { m_ChangingVolume = changing; }
    // Started and not stopped since.
    bool WasPlaying() const { return m_WasPlaying; }
    void SetWasPlaying(bool wasPlaying) { m_WasPlaying = wasPlaying; }
    // The element's own volume; the group's volume scales it.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    // Seconds into the clip where the next Play starts.
    float StartTime() const { return m_StartTime; }
    void SetStartTime(float seconds) { m_StartTime = seconds; }
    // Seconds left before a delayed play (SoundManager::PlayWithDelay).
    float WaitingTime() const { return m_WaitingTime; }
    void SetWaitingTime(float seconds) { m_WaitingTime = seconds; }
    const Engine::Ptr<Engine::Node>& TransformToFollow() const { return m_TransformToFollow; }
    void SetTransformToFollow(Engine::Ptr<Engine::Node> transform) { m_TransformToFollow = std::move(transform); }
    bool ContinueAfterObjectFollowedDestruction() const { return m_ContinueAfterObjectFollowedDestruction; }
    void SetContinueAfterObjectFollowedDestruction(bool goOn) { m_ContinueAfterObjectFollowedDestruction = goOn; }
    bool PlayInTimelessReplay() const { return m_PlayInTimelessReplay; }
    void SetPlayInTimelessReplay(bool play) { m_PlayInTimelessReplay = play; }
    bool UnloadClipOnStop() const { return m_UnloadOnStop; }
    void SetUnloadClipOnStop(bool unload) { m_UnloadOnStop = unload; }
    bool DestroySourceOnStop() const { return m_DestroyOnStop; }
    void SetDestroySourceOnStop(bool destroy) { m_DestroyOnStop = destroy; }
    // Set once the element was played with an object to follow.
    bool Is3D() const { return m_Is3D; }
    // Forgets the followed object and the 3D mark (an element handed out again follows nothing).
    void Clear3dSound();
    const Engine::Ptr<Engine::AudioSource>& Source() const { return m_Source; }
    const Engine::Ptr<AudioReference>& Reference() const { return m_Reference; }
    // The group, or none; the setter does not touch the groups' lists.
    Engine::Ptr<AudioGroup> Group() const { return m_Group.Lock(); }
    void SetGroup(const Engine::Ptr<AudioGroup>& group) { m_Group = group; }
    const Engine::Ptr<Engine::SceneObject>& SceneObject() const { return m_SceneObject; }

    // The source's settings; without a live source the getters give none, 0 or false and the setters do nothing.
    Engine::Ptr<Engine::AudioClip> Clip() const;
    void SetClip(const Engine::Ptr<Engine::AudioClip>& clip);
    float Time() const;
    void SetTime(float seconds);
    bool Loop() const;
    void SetLoop(bool loop);
    bool Mute() const;
    void SetMute(bool mute);
    float Pitch() const;
    void SetPitch(float pitch);
    int Priority() const;
    void SetPriority(int priority);
    float SourceVolume() const;
    void SetSourceVolume(float volume);
    bool IsPlaying() const;

    // Group volume x Volume with a group, else Volume.
    float AbsoluteVolume() const;
    // The object and the group exist and the object's parent is one of the group's four roots.
    bool HasGroupRootAsParent() const;

private:
    // Moves the object under one of the group's roots, keeping its world position unless `atLocalZero`.
    void ParkUnder(const Engine::Ptr<Engine::Node>& root, bool atLocalZero);

    Engine::Ptr<Engine::SceneObject> m_SceneObject;
    Engine::Ptr<Engine::AudioSource> m_Source;
    // The group owns its list of elements; the link back is weak.
    Engine::WeakPtr<AudioGroup> m_Group;
    Engine::Ptr<AudioReference> m_Reference;
    bool m_DestroyOnStop = false;
    bool m_UnloadOnStop = false;
    bool m_Fading = false;
    bool m_ChangingVolume = false;
    bool m_WasPlaying = false;
    bool m_MustFadeIn = false;
    bool m_MustFadeOut = false;
    bool m_PlayInTimelessReplay = false;
    float m_FadeOnceDuration = 0.0f;
    float m_FadeInDuration = 0.0f;
    float m_FadeOutDuration = 0.0f;
    float m_ChangeVolumeDuration = 0.0f;
    float m_FadeTimer = 0.0f;
    float m_ChangeVolumeTimer = 0.0f;
    float m_Volume = 1.0f;
    float m_OldVolume = 1.0f;
    float m_StartTime = 0.0f;
    float m_WaitingTime = 0.0f;
    Engine::Ptr<Engine::Node> m_TransformToFollow;
    bool m_Is3D = false;
    bool m_ContinueAfterObjectFollowedDestruction = false;
    bool m_IsPaused = false;
};

} // namespace QBTools::Sound
