#pragma once
// ModifyUVForPackedSpriteAtlas: maps its object's first uv channel into a rectangle its caller gives. It remembers
// nothing: a second call maps the already mapped coordinates again.

#include "engine/base/Vector2.h"
#include "framework/core/QBBehaviour.h"

namespace QBTools
{

class ModifyUVForPackedSpriteAtlas : public QBBehaviour
{
public:
    // Every first-channel uv becomes uvPos + uvSize x uv. The mesh is a skinned renderer's, or, in the authoring
    // editor on macOS or Windows only, the mesh holder's; without one "Mesh not found on " and the name is logged.
    void ModifyUV(Engine::Vector2 uvPos, Engine::Vector2 uvSize);
};

} // namespace QBTools
