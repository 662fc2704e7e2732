/*
 * Holds the fixed table of built-in shaders and looks them up by name. The table is built inside
 * the first Find call and never changes afterwards, so later calls hand out references to the same
 * objects.
 */
#include "engine/render/Shader.h"

#include <array>

namespace Engine
{

Shader::Shader(std::string name, int renderQueue, std::vector<Property> properties)
    : m_RenderQueue(renderQueue), m_Properties(std::move(properties))
{
    SetName(std::move(name));
}

Ptr<Shader> Shader::Find(std::string_view name)
{
    using Type = PropertyType;
    // The array size must equal the number of entries below: a missing one would leave a null Ptr,
    // which the search loop dereferences.
    static const std::array<Ptr<Shader>, 9> shaders = []
    {
        const Property mainTex{"_MainTex", Type::Texture};
        const Property color{"_Color", Type::Color};
        return std::array<Ptr<Shader>, 9>{
            Ptr<Shader>(New<Shader>("Sprites/Default", 3000, std::vector<Property>{mainTex, color})),
            Ptr<Shader>(New<Shader>("Sprites/AlphaTest", 2450,
                                    std::vector<Property>{mainTex, color, Property{"_AlphaTest", Type::Float, 0.5f}})),
            Ptr<Shader>(New<Shader>("UI/Default", 3000, std::vector<Property>{mainTex, color})),
            Ptr<Shader>(New<Shader>("UI/Grayable", 3000,
                                    std::vector<Property>{mainTex, color, Property{"_GrayLevel", Type::Float, 0.0f}})),
            Ptr<Shader>(New<Shader>("Particles/Default", 3000, std::vector<Property>{mainTex, color})),
            Ptr<Shader>(New<Shader>("Particles/Additive", 3000, std::vector<Property>{mainTex, color})),
            Ptr<Shader>(New<Shader>("Unlit/Texture", 2000, std::vector<Property>{mainTex})),
            Ptr<Shader>(New<Shader>("Unlit/Transparent", 3000, std::vector<Property>{mainTex})),
            Ptr<Shader>(New<Shader>("Unlit/Color", 2000, std::vector<Property>{color})),
        };
    }();
    // A linear search with an exact, case-sensitive match; "sprites/default" finds nothing and
    // yields null.
    for (const auto& shader : shaders)
        if (shader.Get()->Name() == name) return shader;
    return nullptr;
}

} // namespace Engine
