#pragma once
// Engine::Shader: a drawing program of the renderer, known here by its name and the properties its materials carry.
// The renderer implements each shader; a material only stores the values. The shaders:
//   "Sprites/Default"    sprites and meshes: _MainTex (texture), _Color (tint, multiplied)
//   "Sprites/AlphaTest"  as "Sprites/Default", and _AlphaTest: texels whose alpha is at or below it are not drawn
//   "UI/Default"         UI graphics: _MainTex, _Color
//   "UI/Grayable"        as "UI/Default", and _GrayLevel: 0 draws the colours, 1 fully grey
//   "Particles/Default"  particles: _MainTex, _Color; blended by alpha
//   "Particles/Additive" particles: _MainTex, _Color; added to what lies below
//   "Unlit/Texture"      meshes: _MainTex drawn as it is, opaque (queue 2000)
//   "Unlit/Transparent"  meshes: _MainTex blended by its alpha
//   "Unlit/Color"        meshes: one _Color, opaque (queue 2000)

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Shader : public Object
{
public:
    QB_NESTED_ENUM(PropertyType, int, Float = 0, Color = 1, Texture = 2, Int = 3)

    // One property a material of this shader carries, with the value a new material starts with.
    struct Property
    {
        std::string name;
        PropertyType type = PropertyType::Float;
        float defaultFloat = 0.0f;
        Engine::Color defaultColor = Engine::Color::White();
    };

    static constexpr std::string_view c_SpriteDefault = "Sprites/Default";
    static constexpr std::string_view c_UiDefault = "UI/Default";
    static constexpr std::string_view c_ParticleDefault = "Particles/Default";
    static constexpr std::string_view c_UnlitTexture = "Unlit/Texture";

    // The shader of that name; null for a name the renderer does not know. The same object for the whole process.
    static Ptr<Shader> Find(std::string_view name);

    // In declaration order. Valid as long as the shader (which lives for the process).
    const std::vector<Property>& Properties() const { return m_Properties; }
    // The render queue of its materials by default: 2000 opaque geometry, 2450 alpha-tested, 3000 transparent.
    int RenderQueue() const { return m_RenderQueue; }

    Shader(std::string name, int renderQueue, std::vector<Property> properties);

private:
    int m_RenderQueue;
    std::vector<Property> m_Properties;
};

} // namespace Engine
