#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/base/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/resources/ResourceTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace Engine
{

void RegisterEngineTypes()
{
    TypeRegistry::Register<Object>("Engine.Object");
    TypeRegistry::Register<Component, Object>("Engine.Component");
    TypeRegistry::Register<Behaviour, Component>("Engine.Behaviour");
    TypeRegistry::Register<Node, Component>("Engine.Node");
    TypeRegistry::Register<SceneObject, Object>("Engine.SceneObject");
    TypeRegistry::Register<Camera, Behaviour>("Engine.Camera");
    TypeRegistry::Register<MeshFilter, Component>("Engine.MeshFilter");
    TypeRegistry::Register<Mesh, Object>("Engine.Mesh");
    TypeRegistry::Register<TextLabel, Behaviour>("Engine.TextLabel").Field("m_Text", &TextLabel::m_Text);
    RegisterPhysicsTypes();
    RegisterResourceTypes();
    RegisterAudioTypes();
}

} // namespace Engine
