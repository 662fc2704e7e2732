/*
 * Holds per-renderer overrides as a flat list with one entry per name, tagged with the kind last
 * set. Setters go through Put and getters through Find, and a getter answers only when the kind
 * matches.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine
{

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(std::string_view name) const
{
    for (const Entry& e : m_Values)
        if (e.name == name) return &e;
    return nullptr;
}

// Changing the kind leaves the entry's other fields as they were; the getters' kind checks keep
// those old values hidden.
MaterialPropertyBlock::Entry& MaterialPropertyBlock::Put(std::string_view name, Kind kind)
{
    for (Entry& e : m_Values)
        if (e.name == name)
        {
            e.kind = kind;
            return e;
        }
    Entry& e = m_Values.emplace_back();
    e.name = std::string(name);
    e.kind = kind;
    return e;
}

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value)
{
    Put(name, Kind::Color).color = value;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value)
{
    Put(name, Kind::Float).number = value;
}

void MaterialPropertyBlock::SetInt(std::string_view name, int value)
{
    Put(name, Kind::Int).integer = value;
}

std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view name) const
{
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Color) return std::nullopt;
    return e->color;
}

// Kinds are not converted: after SetInt with 3, GetFloat gives nothing, whereas Material would
// return 3.0.
std::optional<float> MaterialPropertyBlock::GetFloat(std::string_view name) const
{
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Float) return std::nullopt;
    return e->number;
}

std::optional<int> MaterialPropertyBlock::GetInt(std::string_view name) const
{
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Int) return std::nullopt;
    return e->integer;
}

} // namespace Engine
