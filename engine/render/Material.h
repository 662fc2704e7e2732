#pragma once
// Engine::Material: the values a shader draws with: floats, colours and textures by property name, a texture offset
// and scale per texture, and a render queue. A new material carries its shader's properties with their defaults;
// setting a property it does not carry adds it. Renderers share a material until one asks for its own copy.
//
// Resource files (".mat", JSON) describe one material:
//   { "shader": "UI/Grayable", "renderQueue": 3000, "floats": { "_GrayLevel": 0 },
//     "colors": { "_Color": [1, 1, 1, 1] }, "textures": { "_MainTex": "Path/Of/Texture" } }
// An unknown shader, an unknown key or a value of the wrong kind refuses the file with an error line.

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/Texture2D.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Material : public Object
{
public:
    static constexpr std::string_view c_MainTexture = "_MainTex";
    static constexpr std::string_view c_Color = "_Color";

    // A material of `shader` (null: "Sprites/Default") with its default values, named after the shader.
    explicit Material(Ptr<Engine::Shader> shader);
    // A copy with values of its own, named as the source.
    Material(const Material& source);
    // A material of the shader of that name; null (logged) for an unknown shader.
    static Ptr<Material> Create(std::string_view shaderName);
    // A copy of `source` (null for none).
    static Ptr<Material> Copy(const Ptr<Material>& source);

    const Ptr<Engine::Shader>& Shader() const { return m_Shader; }

    // True when the material carries the property (its shader's, or one set on it).
    bool HasProperty(std::string_view name) const;
    // The value of a float, colour or texture property; 0, white or null when the material does not carry it.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Engine::Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Engine::Color& value);
    // Whole numbers: an int property, or a float one cut toward zero; 0 when the material does not carry it. Setting
    // an int also sets the float of that name, as shaders read numbers as floats.
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    Ptr<Texture2D> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Ptr<Texture2D> texture);
    // Texture placement: uv = offset + uv x scale (offset 0, scale 1 unless set).
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);

    // "_MainTex" and "_Color".
    Ptr<Texture2D> MainTexture() const { return GetTexture(c_MainTexture); }
    void SetMainTexture(Ptr<Texture2D> texture) { SetTexture(c_MainTexture, std::move(texture)); }
    Engine::Color Color() const { return GetColor(c_Color); }
    void SetColor(const Engine::Color& color) { SetColor(c_Color, color); }

    // Lower queues draw first; the shader's queue unless set.
    int RenderQueue() const { return m_RenderQueue; }
    void SetRenderQueue(int queue) { m_RenderQueue = queue; }

    // For Resources::Load.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<Material> FromResource(ResourceFile file);

private:
    struct Value
    {
        std::string name;
        Shader::PropertyType type = Shader::PropertyType::Float;
        float number = 0.0f;
        int integer = 0;
        Engine::Color color = Engine::Color::White();
        Ptr<Texture2D> texture;
        Vector2 offset = Vector2(0, 0);
        Vector2 scale = Vector2(1, 1);
    };
    const Value* Find(std::string_view name) const;
    Value& FindOrAdd(std::string_view name, Shader::PropertyType type);

    Ptr<Engine::Shader> m_Shader;
    int m_RenderQueue = 3000;
    std::vector<Value> m_Values;
};

} // namespace Engine
