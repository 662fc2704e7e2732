#pragma once
// GrayableUIController: sets the gray level of an image through its own copy of an authored material (property
// "_GrayLevel": 0 normal, 1 fully gray), so that each image grays on its own. It needs no frame calls.

#include "engine/scene/Behaviour.h"

namespace Engine
{
class Image;
class Material;
} // namespace Engine

namespace VUDaza
{

class GrayableUIController : public Engine::Behaviour
{
public:
    static constexpr const char* c_GrayLevel = "_GrayLevel";

    // Disables itself; takes the image of its object when none is authored; gives the image a copy of m_Material.
    void OnCreate() override;
    // Sets "_GrayLevel" when the material has it.
    void SetGrayLevel(float level);

    Engine::Ptr<Engine::Material> m_Material;
    Engine::Ptr<Engine::Image> m_GraybleImage;
};

} // namespace VUDaza
