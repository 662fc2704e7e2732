// SoundManager: plays, stops, fades and volume changes, the frame update, the spam check and the log line.

#include "framework/sound/SoundManager.h"

#include "engine/base/Number.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace QBTools::Sound
{

namespace
{

// Compares object identity, not contents. PlayWithDelay, Stop and the fade and volume calls use it
// to keep an element from entering the same list twice.
bool Contains(const SoundManager::ElementList& list, const AudioElement* element)
{
    return std::any_of(list.begin(), list.end(), [element](const auto& e) { return e.Get() == element; });
}

// Removes the element's entries; true when there was one.
bool Remove(SoundManager::ElementList& list, const AudioElement* element)
{
    // The rest of the list keeps its order. The result lets FadeIn, FadeOut and ChangeVolume clear
    // an element's flag just when it really was in the list it leaves.
    return std::erase_if(list, [element](const auto& e) { return e.Get() == element; }) > 0;
}

// A coordinate's whole part for the spam key; an infinite one gives the smallest integer, as a cast does there.
int32_t WholePart(float coordinate)
{
    // The infinite case is caught before the conversion, so ToInt32 does not receive it.
    return std::isinf(coordinate) ? INT32_MIN : Engine::Number::ToInt32(static_cast<double>(coordinate));
}

// "{0}", "{1}" ... replaced by the arguments; other text is kept.
std::string FormatMessage(std::string_view msg, const std::vector<std::string>& args)
{
    // One pass from left to right: inserted text is not scanned again, so an argument that itself
    // contains "{0}" appears as it is. With "0.5" and "2", "'{0}' in '{1}'s" becomes "'0.5' in
    // '2's".
    std::string out;
    out.reserve(msg.size());
    for (size_t i = 0; i < msg.size(); ++i)
    {
        // npos stands both for a character that opens no placeholder and for a brace that is never
        // closed; either way the character is copied.
        const size_t close = msg[i] == '{' ? msg.find('}', i) : std::string_view::npos;
        int index = -1;
        // For "{1}" the text between the braces is "1", which needs at least two arguments. With
        // fewer, the brace is copied and the following characters come through on later turns of
        // the loop.
        if (close != std::string_view::npos && Engine::Number::TryParse(msg.substr(i + 1, close - i - 1), index) &&
            index >= 0 && static_cast<size_t>(index) < args.size())
        {
            out += args[static_cast<size_t>(index)];
            // Moves to the closing brace; the loop's own increment then steps past it.
            i = close;
        }
        else
            out += msg[i];
    }
    return out;
}

} // namespace

// ---- playing ----

bool SoundManager::Play(const ElementPtr& element, const Engine::Value& delayer, float delay, const NodePtr& transform,
                        bool ContinueAfterDestruction)
{
    // The other Play forms end here. A refusal at this point leaves the element as it was, neither
    // stopped nor pooled.
    if (!element || !element->SceneObject() || !IsGroupAllowed(element->Group())) return false;
    if (!CanPlayElement(delayer))
    {
        // The refused element is given back through Stop, which pools it or, with both stop flags
        // set, drops and unloads it. No "Stop" line is written.
        Stop(element, false);
        return false;
    }
    // Comes before the active test below, so that test sees the object as the 3D setup leaves it.
    if (transform)
        element->Setup3dSound(ContinueAfterDestruction, transform, m_Sounds3D ? m_Sounds3D->NodePtr() : nullptr);
    if (const Engine::Ptr<Engine::AudioSource>& source = element->Source();
        source && (!source->Enabled() || !element->SceneObject()->ActiveInHierarchy()))
    {
        Log(element, "Play - Error: inactive source");
        return false;
    }
    element->Play();
    // A delayer already spaces its plays, so just the plays without one are checked. SpamCheck
    // returns at once without a transform, which leaves 2D plays out as well.
    if (delayer.IsNone() && m_CheckSpam) SpamCheck(*element, transform);
    // Reached after a successful start, so a refused attempt does not restart the delay: with a
    // delay of 2 registered at 10 s, an attempt at 11 s returns above and the start time stays 10.
    RegisterPlay(delayer, delay);
    Log(element, "Play");
    return true;
}

bool SoundManager::Play(const ElementPtr& element, const Engine::Value& delayer, float delay, const NodePtr& transform)
{
    return Play(element, delayer, delay, transform, false);
}

bool SoundManager::Play(const ElementPtr& element)
{
    return Play(element, Engine::Value(), 0.0f, nullptr, false);
}

bool SoundManager::Play(const ElementPtr& element, bool restartSoundIfPlayingAlready)
{
    if (!element) return false;
    // These settings change before the playing test, so a call that returns false still takes
    // loop, fades and stop flags off the sound that is running.
    element->SetFadeInDuration(0.0f);
    element->SetFadeOutDuration(0.0f);
    element->SetLoop(false);
    element->SetDestroySourceOnStop(false);
    element->SetUnloadClipOnStop(false);
    if (element->IsPlaying() && !restartSoundIfPlayingAlready) return false;
    return Play(element);
}

void SoundManager::SetUp(AudioElement& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                         bool unloadClipOnStop, bool destroySourceOnStop)
{
    // Writes settings and starts nothing; the caller goes on to the core Play.
    element.SetFadeInDuration(fadeIn);
    element.SetFadeOutDuration(fadeOut);
    element.SetPitch(pitch);
    element.SetPriority(priority);
    element.SetLoop(loop);
    element.SetUnloadClipOnStop(unloadClipOnStop);
    element.SetDestroySourceOnStop(destroySourceOnStop);
}

bool SoundManager::Play(const ElementPtr& element, const Engine::Value& delayer, float delay, float fadeIn,
                        float fadeOut, float pitch, int priority, bool loop, bool unloadClipOnStop,
                        bool destroySourceOnStop)
{
    if (!element) return false;
    // The settings must be in place before the core Play, because a delayer's refusal there calls
    // Stop, which reads the destroy and unload flags.
    SetUp(*element, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop, destroySourceOnStop);
    return Play(element, delayer, delay, nullptr, false);
}

bool SoundManager::Play(const ElementPtr& element, float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                        bool unloadClipOnStop, bool destroySourceOnStop)
{
    return Play(element, Engine::Value(), 0.0f, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop,
                destroySourceOnStop);
}

bool SoundManager::Play(const ElementPtr& element, float fadeIn, float fadeOut, bool loop, bool unloadClipOnStop,
                        bool destroySourceOnStop)
{
    // Fills in normal pitch (1) and the source's default priority.
    return Play(element, fadeIn, fadeOut, 1.0f, Engine::AudioSource::c_DefaultPriority, loop, unloadClipOnStop,
                destroySourceOnStop);
}

SoundManager::ElementPtr SoundManager::Play(const Engine::Value& clipReference, const Engine::Value& groupReference,
                                            const Engine::Value& delayer, float delay, float fadeIn, float fadeOut,
                                            float pitch, int priority, bool loop, bool unloadClipOnStop,
                                            bool destroySourceOnStop)
{
    const ElementPtr element = GetNewAudioElement(clipReference, groupReference);
    if (!element)
    {
        QBLog::LogRed("Error", "Can't play this element: " + clipReference.ToString());
        return nullptr;
    }
    Play(element, delayer, delay, fadeIn, fadeOut, pitch, priority, loop, unloadClipOnStop, destroySourceOnStop);
    return element;
}

SoundManager::ElementPtr SoundManager::Play(const Engine::Value& clipReference, const Engine::Value& groupReference,
                                            float fadeIn, float fadeOut, float pitch, int priority, bool loop,
                                            bool unloadClipOnStop, bool destroySourceOnStop)
{
    return Play(clipReference, groupReference, Engine::Value(), 0.0f, fadeIn, fadeOut, pitch, priority, loop,
                unloadClipOnStop, destroySourceOnStop);
}

SoundManager::ElementPtr SoundManager::Play(const Engine::Value& clipReference, const Engine::Value& groupReference,
                                            float fadeIn, float fadeOut, bool loop, bool unloadClipOnStop,
                                            bool destroySourceOnStop)
{
    return Play(clipReference, groupReference, fadeIn, fadeOut, 1.0f, Engine::AudioSource::c_DefaultPriority, loop,
                unloadClipOnStop, destroySourceOnStop);
}

bool SoundManager::PlayWithDelay(const ElementPtr& element, float time)
{
    if (!element) return false;
    // A new call for an element already waiting replaces its time instead of queuing a second
    // play: 2 s asked, then 3 s asked one second later, gives one play 3 s after the second call.
    element->SetWaitingTime(time);
    if (!Contains(m_WaitForPlayElements, element.Get())) m_WaitForPlayElements.push_back(element);
    // True means queued; whether the sound really starts is decided when UpdateWaitingPlays calls
    // Play.
    return true;
}

// ---- stopping ----

void SoundManager::Stop(const ElementPtr& element)
{
    Stop(element, true);
}

void SoundManager::Stop(const ElementPtr& element, bool log)
{
    if (!element) return;
    // Held for the whole method: the pool, the unload and the cache drop need the clip, and the
    // unload branch takes it off the element.
    const ClipPtr clip = element->Clip();
    const bool destroy = element->DestroySourceOnStop();
    const bool unload = element->UnloadClipOnStop();
    // This erase shifts the live list, so the caller must pass its own pointer and not a reference
    // to an entry of that list.
    if (destroy) Remove(m_AudioElements, element.Get());
    if (clip)
    {
        // With destroy alone the element leaves the live list but is still pooled for reuse. With
        // both flags it is taken out of the pool too, so it is not handed out again. An element
        // without a clip has no pool to go to.
        if (!(destroy && unload))
        {
            // An element pooled twice would be handed out to two sounds at once.
            ElementList& pool = m_FreeAudioElements[clip.Shared()];
            if (!Contains(pool, element.Get())) pool.push_back(element);
        }
        else if (const auto pool = m_FreeAudioElements.find(clip.Shared()); pool != m_FreeAudioElements.end())
            Remove(pool->second, element.Get());
    }
    element->Stop();
    // Must come before the unload below, since Log reads the clip's name from the element.
    if (log) Log(element, "Stop");
    if (unload && clip)
    {
        // The engine keeps the samples for every other source still holding them.
        Engine::Resources::UnloadAsset(clip);
        // Without this, the next LoadClip of the path could return the clip just unloaded instead
        // of asking the loader.
        DropFromCache(clip.Get());
        element->SetClip(nullptr);
        if (const Engine::Ptr<AudioGroup> group = element->Group(); group && element->SceneObject())
            element->SceneObject()->GetNode().SetParent(group->EmptyRoot().Get(), true);
    }
}

void SoundManager::StopLoop(const ElementPtr& element)
{
    // Nothing stops here: once the clip has run out, UpdateElements finds the sound finished and
    // calls Stop, which pools it.
    if (element) element->SetLoop(false);
}

void SoundManager::StopAllSounds(bool destroy)
{
    StopAllSounds(m_AudioElements, destroy, false);
}

void SoundManager::StopAllSounds(bool destroy, bool unload)
{
    StopAllSounds(m_AudioElements, destroy, unload);
}

void SoundManager::StopAllSounds(const ElementList& elements, bool destroy, bool unload)
{
    // A stop may take the element out of the list walked (the live list, a group's): walk a copy.
    const ElementList snapshot = elements;
    // The copy also keeps its elements alive until the walk ends, even when a stop drops them from
    // the live list.
    for (size_t i = snapshot.size(); i-- > 0;)
    {
        const ElementPtr& element = snapshot[i];
        if (!element) continue;
        // The flags are only ever raised: passing false keeps whatever the element already
        // carries, so an element set to unload on stop still unloads.
        if (unload) element->SetUnloadClipOnStop(true);
        if (destroy) element->SetDestroySourceOnStop(true);
        Stop(element, true);
    }
}

void SoundManager::StopAllSoundsFromGroup(const Engine::Ptr<AudioGroup>& group, bool destroy, bool unload)
{
    if (group) StopAllSounds(group->GetElements(), destroy, unload);
}

void SoundManager::StopAllSoundsFromGroup(const Engine::Value& groupKey, bool destroy, bool unload)
{
    if (groupKey.IsNone()) return;
    // Looked up with find, so an unknown key does not create an empty group entry.
    if (const auto found = m_AudioGroups.find(groupKey); found != m_AudioGroups.end())
        StopAllSoundsFromGroup(found->second, destroy, unload);
}

// ---- fades and volume changes ----

void SoundManager::FadeIn(const ElementPtr& element, float fadeInDuration)
{
    if (!element) return;
    // FadeIn, FadeOut and ChangeVolume each take the element out of the other two lists before
    // adding it to their own. It is thus in one of the three at most, and two updates do not fight
    // over its volume.
    if (Remove(m_MustFadeOut, element.Get())) element->SetFading(false);
    if (Remove(m_MustChangeVolume, element.Get())) element->SetChangingVolume(false);
    if (!Contains(m_MustFadeIn, element.Get())) m_MustFadeIn.push_back(element);
    // The timer restarts even if the element was already fading in, so a repeated call begins the
    // fade again with the new duration.
    element->SetFadeTimer(0.0f);
    element->SetFadeOnceDuration(fadeInDuration);
    // Set after the removals above, which may have cleared it. While it is set, UpdateElements
    // leaves the element's volume alone.
    element->SetFading(true);
    Log(element, "FadeIn");
}

void SoundManager::FadeOut(const ElementPtr& element, float fadeOutDuration)
{
    if (!element) return;
    if (Remove(m_MustFadeIn, element.Get())) element->SetFading(false);
    if (Remove(m_MustChangeVolume, element.Get())) element->SetChangingVolume(false);
    if (!Contains(m_MustFadeOut, element.Get())) m_MustFadeOut.push_back(element);
    // The timer starts at 0, so a duration of 0 ends the fade, and stops the sound, at the next
    // UpdateFades.
    element->SetFadeTimer(0.0f);
    element->SetFadeOnceDuration(fadeOutDuration);
    element->SetFading(true);
    Log(element, "FadeOut");
}

void SoundManager::ChangeVolume(const ElementPtr& element, float newVolume, float changeDuration)
{
    if (!element) return;
    if (Remove(m_MustFadeIn, element.Get())) element->SetFading(false);
    if (Remove(m_MustFadeOut, element.Get())) element->SetFading(false);
    // UpdateVolumeChanges works on an entry while ChangingVolume is true and empties it otherwise.
    element->SettingForVolumeChanged(newVolume, changeDuration);
    if (!Contains(m_MustChangeVolume, element.Get())) m_MustChangeVolume.push_back(element);
    Log(element, "ChangeVolume - New volume: '{0}' in '{1}'s",
        {Engine::Number::ToString(newVolume), Engine::Number::ToString(changeDuration)});
}

// ---- frame update ----

void SoundManager::FrameUpdate()
{
    // Fades run before the elements, so a fade that ends now gives the volume back to the usual
    // update in the same frame. Delayed plays come after the elements, so a sound started by one
    // is first tested for its end next frame.
    QBManager<SoundManager>::FrameUpdate();
    UpdateVolumeChanges();
    UpdateFadeIns();
    UpdateFadeOuts();
    UpdateElements();
    UpdateWaitingPlays();
    UpdateListener();
}

// Every list is walked from its end, so that removing the current entry leaves the rest of the walk alone.
void SoundManager::UpdateVolumeChanges()
{
    for (size_t i = m_MustChangeVolume.size(); i-- > 0;)
    {
        // A raw pointer is enough, as the element is not used after its entry is erased.
        AudioElement* element = m_MustChangeVolume[i].Get();
        if (!element)
        {
            m_MustChangeVolume.erase(m_MustChangeVolume.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!element->ChangingVolume())
        {
            // Cleared by a clip-time fade: the entry goes next frame.
            element->SetChangeVolumeTimer(0.0f);
            m_MustChangeVolume[i].Reset();
            continue;
        }
        element->UpdateChangeVolume();
        if (element->ChangeVolumeTimer() >= element->ChangeVolumeDuration())
        {
            element->SetChangeVolumeTimer(0.0f);
            element->SetChangingVolume(false);
            // The timer usually passes the duration a little, for example 2.01 of 2, so the exact
            // target volume is set at the end.
            element->SetSourceVolume(element->AbsoluteVolume());
            m_MustChangeVolume.erase(m_MustChangeVolume.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SoundManager::UpdateFadeIns()
{
    UpdateFades(m_MustFadeIn, true);
}

void SoundManager::UpdateFadeOuts()
{
    UpdateFades(m_MustFadeOut, false);
}

void SoundManager::UpdateFades(ElementList& fades, bool fadeIn)
{
    for (size_t i = fades.size(); i-- > 0;)
    {
        // A copy, not a raw pointer: the element is still used after its entry is erased below,
        // and that entry may hold the last reference.
        const ElementPtr element = fades[i];
        if (!element)
        {
            fades.erase(fades.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (fadeIn)
            element->UpdateFadeInOnce();
        else
            element->UpdateFadeOutOnce();
        // Until the timer reaches the duration the entry stays for the next frame: with 1 s, a
        // timer of 0.98 goes on and 1.0 ends the fade.
        if (element->FadeTimer() < element->FadeOnceDuration()) continue;
        fades.erase(fades.begin() + static_cast<std::ptrdiff_t>(i));
        element->SetFadeTimer(0.0f);
        element->SetFading(false);
        // Sets the exact end value, since the last step may overshoot the duration.
        element->SetSourceVolume(fadeIn ? element->AbsoluteVolume() : 0.0f);
        // The element's own stop: a faded-out element is neither pooled nor unloaded.
        if (!fadeIn) element->Stop();
    }
}

void SoundManager::UpdateElements()
{
    for (size_t i = m_AudioElements.size(); i-- > 0;)
    {
        AudioElement* element = m_AudioElements[i].Get();
        if (!element || !element->Source())
        {
            // An element that lost its source can play nothing more, so it leaves the live list
            // without a Stop.
            m_AudioElements.erase(m_AudioElements.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        element->FollowTransform();
        // During a one-off fade UpdateFades owns the source's volume; the usual update would
        // overwrite it.
        if (!element->Fading() && element->Source()->Clip()) element->UpdateUsualFadeAndVolume();
        const Engine::Ptr<Engine::Node>& followed = element->TransformToFollow();
        const bool goOn = element->ContinueAfterObjectFollowedDestruction();
        // All three parts are needed: a sound that has not started fails WasPlaying, and one
        // halted partway has a time other than 0, so neither counts as finished.
        const bool finished = element->WasPlaying() && !element->IsPlaying() && element->Time() == 0.0f;
        // Limited to 3D elements, because a 2D sound has no followed object and would otherwise be
        // stopped at once.
        const bool followedGone = element->Is3D() && !followed && !goOn;
        const bool followedInactive = followed && !followed->GetSceneObject()->ActiveInHierarchy() && !goOn;
        // The entry is held while the stop may take it out of the list.
        if (finished || followedGone || followedInactive) Stop(ElementPtr(m_AudioElements[i]), true);
    }
}

void SoundManager::UpdateWaitingPlays()
{
    if (m_WaitForPlayElements.empty()) return;
    const float dt = Engine::Time::DeltaTime();
    for (size_t i = m_WaitForPlayElements.size(); i-- > 0;)
    {
        // Held by copy, since the entry is erased before the element plays.
        const ElementPtr element = m_WaitForPlayElements[i];
        if (!element)
        {
            m_WaitForPlayElements.erase(m_WaitForPlayElements.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Counts down by frame: 0.05 s with frames of 0.02 s leaves 0.03, 0.01, then -0.01, and
        // plays in the third frame.
        element->SetWaitingTime(element->WaitingTime() - dt);
        if (element->WaitingTime() <= 0.0f)
        {
            m_WaitForPlayElements.erase(m_WaitForPlayElements.begin() + static_cast<std::ptrdiff_t>(i));
            // Plays without delayer or transform, with the fades, loop and stop flags the element
            // has by now.
            Play(element);
        }
    }
}

void SoundManager::UpdateListener()
{
    // With nothing to follow, the listener stays where it was last put.
    if (!m_TransformToFollow || !m_Listener) return;
    Engine::Node& listener = m_Listener->GetNode();
    // The offset is added as it is and does not turn with the followed object.
    listener.SetPosition(m_TransformToFollow->Position() + m_ListenerOffset);
    listener.SetRotation(m_TransformToFollow->Rotation());
}

// ---- spam check ----

void SoundManager::SpamCheck(const AudioElement& element, const NodePtr& transform)
{
    if (!transform || !element.Reference()) return;
    const std::string path = element.Reference()->ClipPath();
    const Engine::Vector3 position = transform->Position();
    // Clip path and whole coordinates together name a small region, so the same clip played far
    // away normally gets its own record.
    std::string key = path;
    key += std::to_string(WholePart(position.x));
    key += std::to_string(WholePart(position.y));
    key += std::to_string(WholePart(position.z));
    const int frame = Engine::Time::FrameCount();
    // The first play under a key is just recorded; there is nothing to compare it with yet.
    const auto [record, first] = m_SoundPlayingCount.try_emplace(std::move(key), SpamRecord{frame, position});
    if (first) return;
    // Frame counts are read as unsigned for the difference, so that no pair of counts overflows.
    const auto frames =
        static_cast<int32_t>(static_cast<uint32_t>(frame) - static_cast<uint32_t>(record->second.frame));
    // Sharing a key does not mean being close: opposite corners of a unit cube are about 1.73
    // apart, so the real distance is tested too. With the limit of 5, plays at frames 100 and 104
    // at one spot give the warning, and a further one at 110 does not.
    if (frames <= m_FrameBetweenSound &&
        Engine::Vector3::Distance(record->second.position, position) < static_cast<float>(m_DistanceMinBetweenSound))
        QBLog::Log("Warning",
                   "The sound referenced by: " + path +
                       " is played two time for a very short period of time - frameCount: " + std::to_string(frames));
    // Updated with or without a warning, so the next play is measured from the latest one.
    record->second = SpamRecord{frame, position};
}

// ---- log line ----

void SoundManager::Log(const ElementPtr& element, std::string_view msg, const std::vector<std::string>& args)
{
    // Plays and stops are frequent: nothing is built for a type that prints nothing.
    if (!QBLog::IsLogTypeEnabled(c_Tag)) return;
    // Without arguments the message is taken literally, braces included.
    std::string line = args.empty() ? std::string(msg) : FormatMessage(msg, args);
    if (element)
    {
        if (const ClipPtr clip = element->Clip()) line += " - Clip: '" + clip->Name() + "'";
        // A group without a key has no name to show, so nothing is added for it.
        if (const Engine::Ptr<AudioGroup> group = element->Group(); group && !group->GroupReference().IsNone())
            line += " - Group: '" + group->GroupReference().ToString() + "'";
    }
    QBLog::Log(c_Tag, line);
}

} // namespace QBTools::Sound
