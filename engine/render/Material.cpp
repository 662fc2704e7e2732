/*
 * Stores shader properties as a flat list of named values and builds materials from code or from
 * JSON. The constructor fills the list from the shader; getters go through Find and fall back to a
 * default, while setters go through FindOrAdd and so create what is absent. FromResource starts
 * from the same constructor and lays the file's values over the shader's defaults, returning null
 * at the first thing it cannot accept.
 */
#include "engine/render/Material.h"

#include "engine/base/Number.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Console.h"

#include <nlohmann/json.hpp>

#include <array>

namespace Engine
{

// The default shader must be known to Shader::Find, as the body uses m_Shader without a check.
Material::Material(Ptr<Engine::Shader> shader)
    : m_Shader(shader ? std::move(shader) : Shader::Find(Shader::c_SpriteDefault))
{
    SetName(m_Shader->Name());
    m_RenderQueue = m_Shader->RenderQueue();
    for (const auto& p : m_Shader->Properties())
    {
        Value& v = FindOrAdd(p.name, p.type);
        v.number = p.defaultFloat;
        v.color = p.defaultColor;
    }
}

// The value list is duplicated, but the shader and the textures in it are still shared through
// their pointers.
Material::Material(const Material& source)
    : Object(source), m_Shader(source.m_Shader), m_RenderQueue(source.m_RenderQueue), m_Values(source.m_Values)
{
}

Ptr<Material> Material::Create(std::string_view shaderName)
{
    Ptr<Engine::Shader> shader = Shader::Find(shaderName);
    if (!shader)
    {
        Console::LogError("Material: no shader named '" + std::string(shaderName) + "'");
        return nullptr;
    }
    return Ptr<Material>(New<Material>(std::move(shader)));
}

Ptr<Material> Material::Copy(const Ptr<Material>& source)
{
    return source ? Ptr<Material>(New<Material>(*source.Get())) : nullptr;
}

// The pointer holds only until m_Values grows, which adding a property through a setter can cause.
const Material::Value* Material::Find(std::string_view name) const
{
    for (const auto& v : m_Values)
        if (v.name == name) return &v;
    return nullptr;
}

// The type counts only for a new entry; an existing one keeps the type it was created with.
Material::Value& Material::FindOrAdd(std::string_view name, Shader::PropertyType type)
{
    for (auto& v : m_Values)
        if (v.name == name) return v;
    Value& v = m_Values.emplace_back();
    v.name = std::string(name);
    v.type = type;
    return v;
}

bool Material::HasProperty(std::string_view name) const
{
    return Find(name) != nullptr;
}

float Material::GetFloat(std::string_view name) const
{
    const Value* v = Find(name);
    return v ? v->number : 0.0f;
}

void Material::SetFloat(std::string_view name, float value)
{
    FindOrAdd(name, Shader::PropertyType::Float).number = value;
}

Engine::Color Material::GetColor(std::string_view name) const
{
    const Value* v = Find(name);
    return v ? v->color : Engine::Color::White();
}

void Material::SetColor(std::string_view name, const Engine::Color& value)
{
    FindOrAdd(name, Shader::PropertyType::Color).color = value;
}

int Material::GetInt(std::string_view name) const
{
    const Value* v = Find(name);
    if (!v) return 0;
    // SetInt on an entry created as a float leaves its type alone, so 7 is stored as 7.0 too and
    // read back from there. A float of -2.7 gives -2.
    return v->type == Shader::PropertyType::Int ? v->integer : Number::ToInt32(v->number);
}

void Material::SetInt(std::string_view name, int value)
{
    Value& v = FindOrAdd(name, Shader::PropertyType::Int);
    v.integer = value;
    v.number = static_cast<float>(value);
}

Ptr<Texture2D> Material::GetTexture(std::string_view name) const
{
    const Value* v = Find(name);
    return v ? v->texture : nullptr;
}

void Material::SetTexture(std::string_view name, Ptr<Texture2D> texture)
{
    FindOrAdd(name, Shader::PropertyType::Texture).texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(std::string_view name) const
{
    const Value* v = Find(name);
    return v ? v->offset : Vector2(0, 0);
}

// Works before a texture is set: the entry is created with a null texture, and HasProperty is true
// from then on.
void Material::SetTextureOffset(std::string_view name, const Vector2& offset)
{
    FindOrAdd(name, Shader::PropertyType::Texture).offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view name) const
{
    const Value* v = Find(name);
    return v ? v->scale : Vector2(1, 1);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale)
{
    FindOrAdd(name, Shader::PropertyType::Texture).scale = scale;
}

std::span<const std::string_view> Material::ResourceExtensions()
{
    // Static, so the returned span stays valid after the call.
    static constexpr std::array<std::string_view, 1> extensions{".mat"};
    return extensions;
}

namespace
{
using Json = nlohmann::json;

// Logs and yields null in one expression, so each failed check in FromResource can return it
// directly; a partly filled material is released with its Ptr.
Ptr<Material> Refuse(const ResourceFile& file, const std::string& why)
{
    Console::LogError("Material '" + file.path + "': " + why);
    return nullptr;
}

// Three numbers leave alpha at 1: [1, 0.5, 0] reads as (1, 0.5, 0, 1). The output is written only
// when the whole array is valid.
bool ReadColor(const Json& j, Color& out)
{
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}
} // namespace

Ptr<Material> Material::FromResource(ResourceFile file)
{
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    Json json = Json::parse(file.bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Refuse(file, "expected a JSON object");
    for (const auto& [key, value] : json.items())
        if (key != "shader" && key != "renderQueue" && key != "floats" && key != "colors" && key != "textures")
            return Refuse(file, "unknown key '" + key + "'");
    // A file must name its shader; the constructor's fallback to the default one is not used for
    // resources.
    if (!json.contains("shader") || !json["shader"].is_string()) return Refuse(file, "expected a \"shader\" name");
    Ptr<Engine::Shader> shader = Shader::Find(json["shader"].get<std::string>());
    if (!shader) return Refuse(file, "no shader named '" + json["shader"].get<std::string>() + "'");
    auto material = Ptr<Material>(New<Material>(std::move(shader)));
    // Replaces the shader's name, which the constructor gave the material.
    material->SetName(file.name);
    if (json.contains("renderQueue"))
    {
        if (!json["renderQueue"].is_number_integer()) return Refuse(file, "\"renderQueue\" is not a whole number");
        // Read as 64 bits so that the range is tested before narrowing: 4294970296 would otherwise
        // be cut to a valid-looking 3000.
        const int64_t queue = json["renderQueue"].get<int64_t>();
        if (queue < 0 || queue > 5000) return Refuse(file, "\"renderQueue\" lies outside 0 to 5000");
        material->SetRenderQueue(static_cast<int>(queue));
    }
    // Each section is optional, with null for an absent one. The pointer refers into json, which
    // lives until the function returns.
    auto section = [&](const char* key) -> const Json*
    {
        if (!json.contains(key)) return nullptr;
        return &json[key];
    };
    if (const Json* floats = section("floats"))
    {
        if (!floats->is_object()) return Refuse(file, "\"floats\" is not an object");
        for (const auto& [name, value] : floats->items())
        {
            if (!value.is_number()) return Refuse(file, "float '" + name + "' is not a number");
            // Names are not compared with the shader's properties; one the shader lacks is added
            // to the material.
            material->SetFloat(name, value.get<float>());
        }
    }
    if (const Json* colors = section("colors"))
    {
        if (!colors->is_object()) return Refuse(file, "\"colors\" is not an object");
        for (const auto& [name, value] : colors->items())
        {
            Engine::Color c;
            if (!ReadColor(value, c)) return Refuse(file, "colour '" + name + "' is not 3 or 4 numbers");
            material->SetColor(name, c);
        }
    }
    if (const Json* textures = section("textures"))
    {
        if (!textures->is_object()) return Refuse(file, "\"textures\" is not an object");
        for (const auto& [name, value] : textures->items())
        {
            if (!value.is_string()) return Refuse(file, "texture '" + name + "' is not a resource path");
            // One texture that fails to load refuses the whole material, not just that property.
            Ptr<Texture2D> texture = Resources::Load<Texture2D>(value.get<std::string>());
            if (!texture) return Refuse(file, "texture '" + value.get<std::string>() + "' not found");
            material->SetTexture(name, std::move(texture));
        }
    }
    return material;
}

} // namespace Engine
