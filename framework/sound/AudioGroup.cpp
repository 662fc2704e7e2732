/*
 * Builds a small tree of scene nodes for a group of sounds and keeps the list of its elements.
 * Each constructor goes through MakeRoot, which creates the root and then its four parking places.
 * Elements add and remove themselves and move their own objects; the group only stores the list
 * and answers whether a node is a parking place.
 */
#include "framework/sound/AudioGroup.h"

#include "engine/scene/SceneObject.h"
#include "framework/sound/AudioElement.h"

#include <algorithm>

namespace QBTools::Sound
{

namespace
{
Engine::Ptr<Engine::Node> MakeChild(const std::string& name, const Engine::Ptr<Engine::Node>& parent)
{
    const Engine::Ptr<Engine::SceneObject> object = Engine::SceneObject::Create(name, parent.Get());
    // Sets the world position, so the child sits at the origin even if the root's parent is
    // elsewhere.
    object->GetNode().SetPosition(Engine::Vector3(0, 0, 0));
    return object->NodePtr();
}
} // namespace

AudioGroup::AudioGroup()
{
    MakeRoot("AudioGroup", nullptr);
}

AudioGroup::AudioGroup(const Engine::Ptr<Engine::Node>& root)
{
    MakeRoot("AudioGroup", root);
}

AudioGroup::AudioGroup(const Engine::Value& key) : m_Ref(key)
{
    MakeRoot(key.IsNone() ? "AudioGroup" : key.ToString(), nullptr);
}

AudioGroup::AudioGroup(const Engine::Value& key, const Engine::Ptr<Engine::Node>& root) : m_Ref(key)
{
    MakeRoot(key.IsNone() ? "AudioGroup" : key.ToString(), root);
}

void AudioGroup::MakeRoot(std::string name, const Engine::Ptr<Engine::Node>& root)
{
    // Made at the top, placed at world zero, then moved under the given root keeping that world position.
    const Engine::Ptr<Engine::SceneObject> object = Engine::SceneObject::Create(std::move(name));
    object->GetNode().SetPosition(Engine::Vector3(0, 0, 0));
    m_Root = object->NodePtr();
    if (root) m_Root->SetParent(root.Get(), true);
    InitRoots();
}

// Needs the root to exist. Another call would make four new nodes and point the group at those,
// leaving the earlier ones in the scene.
void AudioGroup::InitRoots()
{
    m_Playing = MakeChild("Playing", m_Root);
    m_Loaded = MakeChild("Loaded", m_Root);
    m_Empty = MakeChild("Empty", m_Root);
    m_Paused = MakeChild("Paused", m_Root);
}

void AudioGroup::SetRoot(const Engine::Ptr<Engine::Node>& root)
{
    if (m_Root) m_Root->SetParent(root.Get(), true);
}

void AudioGroup::SetName(std::string name)
{
    if (m_Root) m_Root->GetSceneObject()->SetName(std::move(name));
}

void AudioGroup::AddElement(const Engine::Ptr<AudioElement>& element)
{
    if (element) m_Elements.push_back(element);
}

// Compares bare pointers, so an element can pass itself. An element that is not listed is ignored,
// and one listed twice loses only its first entry.
void AudioGroup::RemoveElement(const AudioElement* element)
{
    const auto found = std::find_if(m_Elements.begin(), m_Elements.end(),
                                    [element](const Engine::Ptr<AudioElement>& e) { return e.Get() == element; });
    if (found != m_Elements.end()) m_Elements.erase(found);
}

bool AudioGroup::IsGroupRoot(const Engine::Node* node) const
{
    // The group's root itself does not count, nor does a null parent.
    return node &&
           (node == m_Playing.Get() || node == m_Loaded.Get() || node == m_Empty.Get() || node == m_Paused.Get());
}

} // namespace QBTools::Sound
