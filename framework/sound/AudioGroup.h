#pragma once
// AudioGroup: one kind of sound of the sound manager, keyed by a value (EAudioGroup in the game): a volume that scales
// every element of the group, the list of those elements, and four parking places under the group's root object for
// their scene objects: "Loaded" (ready), "Playing", "Paused" and "Empty" (the clip was unloaded).
//
// The root object is named after the key's text ("SFX"), "AudioGroup" without a key. A group and its roots live as
// long as their objects. Main thread only.

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "framework/core/QBObject.h"

#include <string>
#include <vector>

namespace QBTools::Sound
{

class AudioElement;

class AudioGroup : public QBObject
{
public:
    // Each makes the root object at world position zero, under `root` when one is given, then InitRoots.
    AudioGroup();
    explicit AudioGroup(const Engine::Ptr<Engine::Node>& root);
    explicit AudioGroup(const Engine::Value& key);
    AudioGroup(const Engine::Value& key, const Engine::Ptr<Engine::Node>& root);

    // Makes "Playing", "Loaded", "Empty" and "Paused" under the root, each at world position zero.
    void InitRoots();
    // Moves the root object under `root`.
    void SetRoot(const Engine::Ptr<Engine::Node>& root);
    // Renames the root object.
    void SetName(std::string name);

    void AddElement(const Engine::Ptr<AudioElement>& element);
    void RemoveElement(const AudioElement* element);
    // The elements that joined the group (transient: it changes as elements come and go).
    const std::vector<Engine::Ptr<AudioElement>>& GetElements() const { return m_Elements; }

    const Engine::Value& GroupReference() const { return m_Ref; }
    const Engine::Ptr<Engine::Node>& Root() const { return m_Root; }
    const Engine::Ptr<Engine::Node>& PlayingRoot() const { return m_Playing; }
    const Engine::Ptr<Engine::Node>& LoadedRoot() const { return m_Loaded; }
    const Engine::Ptr<Engine::Node>& EmptyRoot() const { return m_Empty; }
    const Engine::Ptr<Engine::Node>& PausedRoot() const { return m_Paused; }
    // Scales the volume of every element of the group; 0.5 at construction.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    // The node is one of the four parking places.
    bool IsGroupRoot(const Engine::Node* node) const;

private:
    void MakeRoot(std::string name, const Engine::Ptr<Engine::Node>& root);

    Engine::Value m_Ref;
    std::vector<Engine::Ptr<AudioElement>> m_Elements;
    Engine::Ptr<Engine::Node> m_Root;
    Engine::Ptr<Engine::Node> m_Playing;
    Engine::Ptr<Engine::Node> m_Loaded;
    Engine::Ptr<Engine::Node> m_Empty;
    Engine::Ptr<Engine::Node> m_Paused;
    float m_Volume = 0.5f;
};

} // namespace QBTools::Sound
