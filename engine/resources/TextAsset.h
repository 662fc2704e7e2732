#pragma once
// Engine::TextAsset: a text resource (.xml, .txt or .json under the resource folder), named after its file without
// the extension. Bytes() is the file as stored; Text() is that file as UTF-8 text: a UTF-8 byte-order mark is
// dropped and a UTF-16 file (with its byte-order mark) is converted. Other bytes are kept as they are, so a file in
// another encoding gives a text that is not valid UTF-8: readers that need text check it.

#include "engine/resources/ResourceFile.h"
#include "engine/scene/Object.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine
{

class TextAsset : public Object
{
public:
    TextAsset(std::string name, std::string bytes);

    const std::string& Text() const { return m_Text; }
    const std::string& Bytes() const { return m_Bytes; }

    // For Resources::Load: the file extensions of this type, in lookup order, and the asset made from a file.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<TextAsset> FromResource(ResourceFile file);

private:
    std::string m_Bytes;
    std::string m_Text;
};

} // namespace Engine
