/*
 * Makes text assets from file bytes, keeping both the stored bytes and a decoded copy. DecodeText
 * picks the decoding from the byte-order mark alone and passes unmarked bytes through unchanged.
 */
#include "engine/resources/TextAsset.h"

#include "engine/base/Text.h"

#include <array>

namespace Engine
{

namespace
{

std::string DecodeText(std::string_view bytes)
{
    if (Text::StartsWith(bytes, "\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (Text::StartsWith(bytes, "\xFF\xFE")) return Text::FromUtf16LE(bytes.substr(2));
    if (Text::StartsWith(bytes, "\xFE\xFF"))
    {
        // Big-endian: swap each pair into little-endian order (an odd last byte is dropped by the decoder).
        std::string swapped(bytes.substr(2));
        // The bound stops before an unpaired last byte: with 5 bytes the pairs 0-1 and 2-3 are
        // swapped.
        for (size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        return Text::FromUtf16LE(swapped);
    }
    return std::string(bytes);
}

} // namespace

// m_Text is decoded from m_Bytes, not from the moved-from parameter, so m_Bytes must stay declared
// first in the class.
TextAsset::TextAsset(std::string name, std::string bytes) : m_Bytes(std::move(bytes)), m_Text(DecodeText(m_Bytes))
{
    SetName(std::move(name));
}

std::span<const std::string_view> TextAsset::ResourceExtensions()
{
    static constexpr std::array<std::string_view, 3> c_Extensions = {".xml", ".txt", ".json"};
    return c_Extensions;
}

Ptr<TextAsset> TextAsset::FromResource(ResourceFile file)
{
    return Ptr<TextAsset>(New<TextAsset>(std::move(file.name), std::move(file.bytes)));
}

} // namespace Engine
