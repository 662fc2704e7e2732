/*
 * Leads from a sound key to a playable element through several tables. Register stores a reference
 * per key; GetNewAudioElement lets the reference draw, loads its clip through the path cache, then
 * takes a pooled element of that clip or creates one. Allowed groups decide whether an element is
 * handed out, and delayers tell callers whether enough time has passed since a registered play.
 * Initialize empties these tables, so groups and keys have to be added after it.
 */
#include "framework/sound/SoundManager.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/MobileMain.h"
#include "framework/sound/AudioListenerInfoScript.h"
#include "framework/sound/RandomizedAudioReference.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools::Sound
{

// ---- delayers ----

SoundManager::PlayData::PlayData(float delay) : m_StartTime(Engine::Time::TimeSinceStart()), m_PlayingDelay(delay) {}

bool SoundManager::PlayData::IsPlayable() const
{
    // The bound is inclusive: a delay of 2 set at 10 s is not over at 11.5 s, where 2 <= 1.5 is
    // false, and is over at 12 s.
    return m_PlayingDelay <= Engine::Time::TimeSinceStart() - m_StartTime;
}

void SoundManager::PlayData::Replay(float newDelay)
{
    // The wait is counted from now, whatever was left of the earlier one.
    m_StartTime = Engine::Time::TimeSinceStart();
    m_PlayingDelay = newDelay;
}

// ---- creation ----

SoundManager::SoundManager() = default;

Engine::Ptr<QBObject> SoundManager::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<SoundManager>("SoundManager", &SoundManager::CreateInstance);
}

void SoundManager::Initialize()
{
    QBManager<SoundManager>::Initialize();
    m_AssetManager = Singleton<AssetManager>::Instance();
    m_AudioElements.clear();
    m_MustFadeIn.clear();
    m_MustFadeOut.clear();
    m_MustChangeVolume.clear();
    m_FreeAudioElements.clear();
    m_AllowedAudioGroups.clear();
    m_AudioReferences.clear();
    m_AudioClips.clear();
    m_AudioGroups.clear();
    m_DelayedPlayingElements.clear();
    m_WaitForPlayElements.clear();
    m_SoundPlayingCount.clear();
    // A repeated initialisation removes the old listener object before a new one is made, so two
    // listeners do not stay in the scene. The object is reached through the component, hence the
    // pointer is cleared afterwards.
    if (m_Listener) Engine::Destroy(m_Listener->GetSceneObject());
    m_Listener = nullptr;

    CreateSaveFile();

    Engine::Node* const holder = SceneObject() ? &SceneObject()->GetNode() : nullptr;
    const Engine::Ptr<Engine::SceneObject> listener = Engine::SceneObject::Create("AudioListener", holder);
    listener->GetNode().SetLocalPosition(Engine::Vector3(0, 0, 0));
    m_Listener = listener->AddComponent<Engine::AudioListener>();
    listener->AddComponent<AudioListenerInfoScript>();
    m_Sounds3D = Engine::SceneObject::Create("Sound3D", holder);
    m_Sounds3D->GetNode().SetLocalPosition(Engine::Vector3(0, 0, 0));

    // LoadClip reaches the loader through this delegate, and gives a null clip on a cache miss
    // while it is unbound.
    m_LoadClip = LoadClipDlg::Bind(this, &SoundManager::GetClipFromPath);
    // The application root runs the frame update after its manager array, which does not hold this manager.
    MobileMain::AddFrameUpdater(Engine::Ptr<IManager>(Engine::Ptr<SoundManager>::FromThis(this)));
}

void SoundManager::Shutdown()
{
    QBManager<SoundManager>::Shutdown();
    // Pairs with AddFrameUpdater in Initialize, so the root stops updating a manager that has been
    // shut down. The clip, reference and element tables are not emptied here; the next Initialize
    // does that.
    MobileMain::RemoveFrameUpdater(this);
    m_AssetManager = nullptr;
}

// ---- registration ----

void SoundManager::AddGroup(const Engine::Value& key)
{
    if (key.IsNone()) throw Engine::ArgumentNullException("SoundManager.AddGroup: the group key is null");
    if (m_AudioGroups.contains(key))
        throw Engine::ArgumentException("SoundManager.AddGroup: the group " + key.ToString() +
                                        " has already been added");
    // The group receives the node of the listener that exists at this moment, or null. Initialize
    // replaces the listener and drops the groups together, so a group does not outlive its
    // listener in the table.
    const NodePtr listener = m_Listener ? m_Listener->NodePtr() : nullptr;
    m_AudioGroups.emplace(key, Engine::Ptr<AudioGroup>(Engine::New<AudioGroup>(key, listener)));
    // A new group starts out allowed. This also undoes a DontAllowGroup made for the key before
    // the group was added.
    m_AllowedAudioGroups.insert(key);
}

Engine::Ptr<AudioGroup> SoundManager::GetAudioGroup(const Engine::Value& key) const
{
    if (!EngineExtensions::IsValid(key, "SoundManager.GetAudioGroup.reference")) return nullptr;
    const auto found = m_AudioGroups.find(key);
    return found != m_AudioGroups.end() ? found->second : nullptr;
}

void SoundManager::Register(const Engine::Value& key, Engine::Ptr<AudioReference> reference)
{
    if (key.IsNone()) throw Engine::ArgumentNullException("SoundManager.AddClipPath: the key is null");
    // The insertion succeeds only for a new key, so a duplicate throws and the first registration
    // stays in place.
    if (!m_AudioReferences.emplace(key, std::move(reference)).second)
        throw Engine::ArgumentException("SoundManager.AddClipPath: the key " + key.ToString() +
                                        " has already been added");
}

Engine::Ptr<AudioReference> SoundManager::MakeSet(const ClipPaths& paths, bool random, bool recorded)
{
    // Both kinds draw their clips the same way; `random` selects the one whose elements keep
    // source and clip when they stop. Each clip starts at volume 1.
    if (random) return Engine::Ptr<AudioReference>(Engine::New<RandomizedAudioReference>(paths, 1.0f, recorded));
    return Engine::Ptr<AudioReference>(Engine::New<MultiAudioReference>(paths, 1.0f, recorded));
}

void SoundManager::AddClipPath(const Engine::Value& key, std::string_view path)
{
    AddClipPath(key, path, 1.0f);
}

void SoundManager::AddClipPath(const Engine::Value& key, std::string_view path, float volume)
{
    Register(key, Engine::Ptr<AudioReference>(Engine::New<AudioReference>(std::string(path), volume)));
}

void SoundManager::AddClipPath(const Engine::Value& key, const ClipPaths& paths)
{
    AddClipPath(key, paths, true);
}

void SoundManager::AddClipPath(const Engine::Value& key, const ClipPaths& paths, bool random)
{
    Register(key, MakeSet(paths, random, false));
}

void SoundManager::AddClipPath(const Engine::Value& key, std::string_view basePath, const Engine::EnumInfo* enumType,
                               bool containsCount, bool random)
{
    // A null enum gives an empty path list, yet the key is still registered, with a set that
    // yields no clip.
    AddClipPath(key, ComputeClipPaths(basePath, enumType, containsCount), random);
}

void SoundManager::AddClipPathReplay(const Engine::Value& key, std::string_view path)
{
    AddClipPathReplay(key, path, 1.0f);
}

void SoundManager::AddClipPathReplay(const Engine::Value& key, std::string_view path, float volume)
{
    Register(key, Engine::Ptr<AudioReference>(Engine::New<AudioReference>(std::string(path), volume, true)));
}

void SoundManager::AddClipPathReplay(const Engine::Value& key, const ClipPaths& paths)
{
    AddClipPathReplay(key, paths, true);
}

void SoundManager::AddClipPathReplay(const Engine::Value& key, const ClipPaths& paths, bool random)
{
    Register(key, MakeSet(paths, random, true));
}

void SoundManager::AddClipPathReplay(const Engine::Value& key, std::string_view basePath,
                                     const Engine::EnumInfo* enumType, bool containsCount, bool random)
{
    AddClipPathReplay(key, ComputeClipPaths(basePath, enumType, containsCount), random);
}

SoundManager::ClipPaths SoundManager::ComputeClipPaths(std::string_view basePath, const Engine::EnumInfo* enumType,
                                                       bool containsCount)
{
    ClipPaths paths;
    if (!enumType)
    {
        QBLog::LogRed("Error", "enumType argument is not enum");
        return paths;
    }
    // Drops the last member, whatever its name, when the enum ends in a count. For the base "Hit"
    // and members A, B, Count this gives 3 - 1 = 2 paths, "HitA" and "HitB". The test for an empty
    // list keeps the unsigned subtraction from wrapping. Nothing is put between base and name, so
    // a separator must be part of the base path.
    const size_t count = enumType->members.size() - (containsCount && !enumType->members.empty() ? 1 : 0);
    paths.reserve(count);
    for (size_t i = 0; i < count; ++i)
        paths.push_back(std::string(basePath) + enumType->members[i].name);
    return paths;
}

void SoundManager::SetClipVolume(const Engine::Value& key, float volume)
{
    // For a set the volume goes to the clip drawn last; before the first draw it changes nothing.
    if (const Engine::Ptr<AudioReference> reference = GetAudioReference(key)) reference->SetVolume(volume);
}

Engine::Ptr<AudioReference> SoundManager::GetAudioReference(const Engine::Value& key) const
{
    // A none key skips the lookup and ends in the same not-found branch as an unknown one.
    const auto found = key.IsNone() ? m_AudioReferences.end() : m_AudioReferences.find(key);
    if (found == m_AudioReferences.end())
    {
        QBLog::LogRed("Error", "reference not found " + key.ToString());
        return nullptr;
    }
    return found->second;
}

// ---- clips ----

SoundManager::ClipPtr SoundManager::LoadClip(std::string_view path)
{
    if (path.empty())
    {
        QBLog::LogRed("Error", "path is null or empty");
        return nullptr;
    }
    const auto cached = m_AudioClips.find(path);
    // An entry holding a null clip counts as a miss, so a path that failed before is tried again
    // on each request.
    if (cached != m_AudioClips.end() && cached->second.clip) return cached->second.clip;
    const std::string key(path);
    ClipPtr clip = m_LoadClip ? m_LoadClip(key) : nullptr;
    // Logged for each miss, even when the load failed, and not for a cache hit.
    if (m_AllowLoadingLog)
        QBLog::LogYellow("Errors",
                         "Loaded clip " + key + " from memory. It should have been done at level initialization.");
    // A retried path keeps its entry and its original order number; a new path takes the next
    // number. A failed load is stored as a null clip.
    if (cached != m_AudioClips.end())
        cached->second.clip = clip;
    else
        m_AudioClips.emplace(key, CachedClip{clip, m_NextClipOrder++});
    return clip;
}

void SoundManager::LoadClip(const Engine::Value& key)
{
    // The result is dropped because filling the cache is the point: a key that names a set loads
    // all of its clips.
    GetClip(key);
}

SoundManager::ClipPtr SoundManager::GetClip(const Engine::Value& key)
{
    if (key.IsNone())
    {
        QBLog::LogRed("Error", "Clip reference null.");
        return nullptr;
    }
    const auto found = m_AudioReferences.find(key);
    if (found == m_AudioReferences.end())
    {
        QBLog::LogRed("Error", key.ToString() + " not found");
        return nullptr;
    }
    // The reference calls back into the path overload of LoadClip on the manager it is served, so
    // a key request uses the cache too.
    ClipPtr clip = found->second->LoadClip();
    if (!clip) QBLog::LogRed("Error", "This audio clip does not exist for " + key.ToString());
    return clip;
}

SoundManager::ClipPtr SoundManager::GetClipNoLog(const Engine::Value& key)
{
    // Quiet about an unknown key or a missing clip, but the path overload beneath it can still log
    // an empty path or a late load.
    if (key.IsNone()) return nullptr;
    const auto found = m_AudioReferences.find(key);
    return found != m_AudioReferences.end() ? found->second->LoadClip() : nullptr;
}

SoundManager::ClipPtr SoundManager::GetClipFromPath(const std::string& path)
{
    return AssetManager::LoadResource<Engine::AudioClip>(path);
}

void SoundManager::DropFromCache(const Engine::AudioClip* clip)
{
    auto first = m_AudioClips.end();
    // The cache is keyed by path, so finding a clip takes a full scan, and one clip may sit under
    // several paths. The entry stored first goes: with orders 4 and 7, the one with 4. One call
    // removes at most one entry, and a null argument matches the oldest failed load.
    for (auto it = m_AudioClips.begin(); it != m_AudioClips.end(); ++it)
        if (it->second.clip.Get() == clip && (first == m_AudioClips.end() || it->second.order < first->second.order))
            first = it;
    if (first != m_AudioClips.end()) m_AudioClips.erase(first);
}

// ---- elements ----

SoundManager::ElementPtr SoundManager::GetNewAudioElement(const Engine::Value& key)
{
    return GetNewAudioElement(key, Engine::Value());
}

SoundManager::ElementPtr SoundManager::GetNewAudioElement(const Engine::Value& clipReference,
                                                          const Engine::Value& groupReference)
{
    if (!EngineExtensions::IsValid(clipReference, "SoundManager.GetNewAudioElement.clipReference")) return nullptr;
    const auto found = m_AudioReferences.find(clipReference);
    if (found == m_AudioReferences.end())
    {
        QBLog::LogRed("Error", clipReference.ToString() + " not found");
        return nullptr;
    }
    const Engine::Ptr<AudioReference> reference = found->second;
    // Has to precede GetClip, which loads the current clip of a set; in the other order the
    // element would get the clip of the previous draw. The draw is used up even if no element
    // results.
    reference->OnNewAudioElement();
    const ClipPtr clip = GetClip(clipReference);
    if (!clip) return nullptr;
    Engine::Ptr<AudioGroup> group;
    // A group key that is not registered is not an error: the element is made without a group, and
    // so passes the group check.
    if (!groupReference.IsNone())
        if (const auto registered = m_AudioGroups.find(groupReference); registered != m_AudioGroups.end())
            group = registered->second;
    ElementPtr element = GetNewAudioElement(reference, clip, group);
    // Applied to pooled elements as well, since their flags may have been changed during earlier
    // use.
    if (element) reference->InitializeAudioElement(*element);
    return element;
}

SoundManager::ElementPtr SoundManager::GetNewAudioElement(const Engine::Ptr<AudioReference>& reference,
                                                          const ClipPtr& clip, const Engine::Ptr<AudioGroup>& group)
{
    if (!clip || !IsGroupAllowed(group)) return nullptr;
    ElementPtr element;
    const auto pool = m_FreeAudioElements.find(clip.Shared());
    if (pool != m_FreeAudioElements.end() && !pool->second.empty())
    {
        // The pointer is copied before the erase, which keeps the element alive, and leaving the
        // pool prevents a second request from getting the same one.
        element = pool->second.front();
        pool->second.erase(pool->second.begin());
        // A pooled element follows nothing any more: an object it followed before would stop the new sound.
        element->Clear3dSound();
        if (group)
            element->Initialize(reference, group, clip, 0.0f, 0.0f, m_RolloffMode);
        else
            element->Initialize(reference, clip, 0.0f, 0.0f, m_RolloffMode);
    }
    else if (group)
        element = AudioElement::Create(reference, group, clip, 0.0f, 0.0f, m_RolloffMode);
    else
        element = AudioElement::Create(reference, clip, 0.0f, 0.0f, m_RolloffMode);
    // Keeps each element in the list once, whether or not a reused one is still listed from
    // before.
    if (std::find(m_AudioElements.begin(), m_AudioElements.end(), element) == m_AudioElements.end())
        m_AudioElements.push_back(element);
    return element;
}

SoundManager::ElementPtr SoundManager::GetExistingAudioElement(const Engine::Ptr<Engine::AudioSource>& source) const
{
    for (const ElementPtr& element : m_AudioElements)
        if (element && element->Source() && element->Source() == source) return element;
    return nullptr;
}

const SoundManager::ElementList& SoundManager::FreeAudioElements(const ClipPtr& clip) const
{
    // Gives the returned reference something lasting to refer to when the clip has no pool.
    // Otherwise the caller sees the pool itself, which GetNewAudioElement shortens, so it should
    // not be iterated across such a call.
    static const ElementList none;
    const auto pool = m_FreeAudioElements.find(clip.Shared());
    return pool != m_FreeAudioElements.end() ? pool->second : none;
}

// ---- groups and delayers ----

void SoundManager::AllowGroup(const Engine::Ptr<AudioGroup>& group)
{
    // A null group becomes a none key, which is logged but leaves the allowed set as it was.
    AllowGroup(group ? group->GroupReference() : Engine::Value());
}

void SoundManager::AllowGroup(const Engine::Value& key)
{
    if (!key.IsNone()) m_AllowedAudioGroups.insert(key);
    QBLog::Log(c_Tag, "AllowGroup: '" + key.ToString() + "'");
}

void SoundManager::DontAllowGroup(const Engine::Ptr<AudioGroup>& group)
{
    DontAllowGroup(group ? group->GroupReference() : Engine::Value());
}

void SoundManager::DontAllowGroup(const Engine::Value& key)
{
    // Affects later requests for elements; those already handed out are not stopped here.
    if (!key.IsNone()) m_AllowedAudioGroups.erase(key);
    QBLog::Log(c_Tag, "DontAllowGroup: '" + key.ToString() + "'");
}

bool SoundManager::IsGroupAllowed(const Engine::Ptr<AudioGroup>& group) const
{
    // Elements without a group, or with a group that has no key, cannot be blocked.
    if (!group || group->GroupReference().IsNone()) return true;
    return m_AllowedAudioGroups.contains(group->GroupReference());
}

bool SoundManager::IsGroupAllowed(const Engine::Value& key) const
{
    return key.IsNone() || m_AllowedAudioGroups.contains(key);
}

bool SoundManager::CanPlayElement(const Engine::Value& delayer) const
{
    if (delayer.IsNone()) return true;
    const auto found = m_DelayedPlayingElements.find(delayer);
    // A delayer without an entry has no wait to serve. Asking does not start one; RegisterPlay
    // does.
    return found == m_DelayedPlayingElements.end() || found->second.IsPlayable();
}

void SoundManager::RegisterPlay(const Engine::Value& delayer, float delay)
{
    if (delayer.IsNone()) return;
    const auto found = m_DelayedPlayingElements.find(delayer);
    if (found == m_DelayedPlayingElements.end())
        m_DelayedPlayingElements.emplace(delayer, PlayData(delay));
    else
        found->second.Replay(delay);
}

void SoundManager::ResetDelayer(const Engine::Value& delayer)
{
    if (!EngineExtensions::IsValid(delayer, "SoundManager.ResetDelayer.reference")) return;
    // An unregistered delayer gets no entry, since CanPlayElement already lets it through.
    if (const auto found = m_DelayedPlayingElements.find(delayer); found != m_DelayedPlayingElements.end())
        found->second.ResetDelay();
}

} // namespace QBTools::Sound
