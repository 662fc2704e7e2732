#pragma once
// Engine::MaterialPropertyBlock: values that one renderer draws with in place of its material's, without a material
// copy of its own: colours, floats and ints by property name. A renderer keeps a copy of the block it is given
// (Renderer::SetPropertyBlock), so changing a block afterwards changes nothing until it is given again.

#include "engine/base/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class MaterialPropertyBlock
{
public:
    MaterialPropertyBlock() = default;

    // Setting a name again replaces its value (and its kind).
    void SetColor(std::string_view name, const Color& value);
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);

    // The value stored under `name` when it is of that kind; nothing otherwise.
    std::optional<Color> GetColor(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<int> GetInt(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

    bool IsEmpty() const { return m_Values.empty(); }
    // Number of names stored.
    size_t Count() const { return m_Values.size(); }
    void Clear() { m_Values.clear(); }

private:
    enum class Kind : uint8_t
    {
        Color,
        Float,
        Int
    };
    struct Entry
    {
        std::string name;
        Kind kind = Kind::Float;
        Color color;
        float number = 0.0f;
        int integer = 0;
    };
    const Entry* Find(std::string_view name) const;
    Entry& Put(std::string_view name, Kind kind);

    std::vector<Entry> m_Values;
};

} // namespace Engine
