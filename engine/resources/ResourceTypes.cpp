/*
 * Ties each listed asset class to a name in the type registry, with Object as its base, then gives
 * the scene files the function that turns a resource path into an asset.
 */
#include "engine/resources/ResourceTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneFile.h"

namespace Engine
{

void RegisterResourceTypes()
{
    TypeRegistry::Register<TextAsset, Object>("Engine.TextAsset");
    TypeRegistry::Register<Texture2D, Object>("Engine.Texture2D");
    TypeRegistry::Register<Sprite, Object>("Engine.Sprite");
    TypeRegistry::Register<AudioClip, Object>("Engine.AudioClip");
    TypeRegistry::Register<Template, Object>("Engine.Template");
    // The resolver also serves AudioMixer and Material fields, two types not registered here.
    SceneFile::SetResourceResolver(&Resources::ResolveSceneResource);
}

} // namespace Engine
