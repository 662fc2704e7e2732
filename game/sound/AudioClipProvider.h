#pragma once
// AudioClipProvider: the clip cache of the mixer-based audio engine. Clips are assets "Sounds/<path>" of an asset
// package, loaded through AssetLoader without cloning and kept by package and path; a cached clip that was destroyed
// since is loaded again. One provider is registered per process (AudioManager makes it); a second one leaves its
// parent with an "Error" line. Main thread only.

#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "engine/resources/AudioClip.h"
#include "framework/core/QBObject.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace VUDaza
{

class AudioClipProvider : public QBTools::QBObject
{
public:
    // {0}: the clip's path inside its package.
    static constexpr const char* c_SoundsPathFormat = "Sounds/{0}";

    using ClipPtr = Engine::Ptr<Engine::AudioClip>;

    // The registered provider; none before one initialises.
    static Engine::Ptr<AudioClipProvider>& s_Instance();
    // Raised with the package key and path after each clip loaded into the cache.
    static Engine::Event<const Engine::Value&, const std::string&>& OnAudioClipLoaded();

    // Registers this provider, or leaves the parent with an "Error" line when one is registered already.
    void Initialize() override;
    // The base shutdown; the registration and the cache are dropped.
    void Shutdown() override;

    // The live clip of the package at the path, cached; none without a provider, or with the red "Error" line
    // "AudioClipProvider.GetAudioClip() failed - the given AudioClip : <package> - <path> was not found".
    static ClipPtr GetAudioClip(const Engine::Value& package, std::string_view path);
    // Loads the clip into the cache; true when a live clip is there.
    static bool PreloadClip(const Engine::Value& package, std::string_view path);

    // A cached entry as it is (even destroyed), else the package's asset "Sounds/<path>", cached on success.
    ClipPtr LoadClip(const Engine::Value& package, std::string_view path);

    static void ResetForTests();

private:
    std::unordered_map<Engine::Value, std::map<std::string, ClipPtr, std::less<>>> m_PathsToClip;
};

} // namespace VUDaza
