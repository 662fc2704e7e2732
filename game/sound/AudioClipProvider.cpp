/*
 * Looks clips up in a two-level map, package then path, and goes to the asset loader on a miss.
 * The static calls work on the registered provider and give nothing when there is none.
 * GetAudioClip replaces destroyed clips, while LoadClip trusts whatever entry it finds.
 */
#include "game/sound/AudioClipProvider.h"

#include "framework/assets/AssetLoader.h"
#include "framework/core/QBLog.h"
#include "game/sound/AudioComponentRegistration.h"

namespace VUDaza
{

namespace
{
std::string SoundAssetName(std::string_view path)
{
    std::string name = AudioClipProvider::c_SoundsPathFormat;
    // The path "ui/click" gives "Sounds/ui/click". The format must keep its "{0}": without it find
    // returns npos and replace throws.
    name.replace(name.find("{0}"), 3, path);
    return name;
}
} // namespace

Engine::Ptr<AudioClipProvider>& AudioClipProvider::s_Instance()
{
    static Engine::Ptr<AudioClipProvider> instance;
    return instance;
}

Engine::Event<const Engine::Value&, const std::string&>& AudioClipProvider::OnAudioClipLoaded()
{
    static Engine::Event<const Engine::Value&, const std::string&> event;
    return event;
}

void AudioClipProvider::Initialize()
{
    QBObject::Initialize();
    // A refused provider has already been shut down when this returns, so nothing that needs it
    // may follow.
    RegisterAudioComponent(*this, s_Instance(), "AudioClipProvider");
}

void AudioClipProvider::Shutdown()
{
    QBObject::Shutdown();
    m_PathsToClip.clear();
    // A refused second provider also comes through here and must leave the registered one in
    // place.
    if (s_Instance().Get() == this) s_Instance() = nullptr;
}

AudioClipProvider::ClipPtr AudioClipProvider::GetAudioClip(const Engine::Value& package, std::string_view path)
{
    const Engine::Ptr<AudioClipProvider>& provider = s_Instance();
    if (!provider) return nullptr;
    if (const auto paths = provider->m_PathsToClip.find(package); paths != provider->m_PathsToClip.end())
        if (const auto cached = paths->second.find(path); cached != paths->second.end())
        {
            if (cached->second) return cached->second;
            // The clip was destroyed. LoadClip returns a cached entry as it is, so the dead one
            // has to go before the reload.
            paths->second.erase(cached);
        }
    ClipPtr clip = provider->LoadClip(package, path);
    if (!clip)
        QBTools::QBLog::LogRed("Error", "AudioClipProvider.GetAudioClip() failed - the given AudioClip : " +
                                            package.ToString() + " - " + std::string(path) + " was not found");
    return clip;
}

bool AudioClipProvider::PreloadClip(const Engine::Value& package, std::string_view path)
{
    const Engine::Ptr<AudioClipProvider>& provider = s_Instance();
    return provider && static_cast<bool>(provider->LoadClip(package, path));
}

AudioClipProvider::ClipPtr AudioClipProvider::LoadClip(const Engine::Value& package, std::string_view path)
{
    auto& paths = m_PathsToClip[package];
    if (const auto cached = paths.find(path); cached != paths.end()) return cached->second;
    ClipPtr clip = QBTools::AssetLoader::LoadAsset<Engine::AudioClip>(package, SoundAssetName(path), false, true);
    if (!clip)
    {
        // The lookup above created an empty map for a new package; a failed load takes it away
        // again, but keeps a package that has other clips.
        if (paths.empty()) m_PathsToClip.erase(package);
        return nullptr;
    }
    const std::string key(path);
    paths.emplace(key, clip);
    // Raised after the clip is stored, so a subscriber that asks for the same clip gets it from
    // the cache instead of loading it twice.
    if (!OnAudioClipLoaded().IsEmpty()) OnAudioClipLoaded().Invoke(package, key);
    return clip;
}

void AudioClipProvider::ResetForTests()
{
    s_Instance() = nullptr;
    OnAudioClipLoaded().Clear();
}

} // namespace VUDaza
