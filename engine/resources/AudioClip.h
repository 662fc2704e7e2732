#pragma once
// Engine::AudioClip: a sound resource (.wav or .ogg under the resource folder), named after its file. The clip keeps
// the file's bytes as they are; decoding comes with the audio module.

#include "engine/resources/ResourceFile.h"
#include "engine/scene/Object.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine
{

class AudioClip : public Object
{
public:
    AudioClip(std::string name, std::string bytes);

    // The file as stored.
    const std::string& Bytes() const { return m_Bytes; }

    // For Resources::Load.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<AudioClip> FromResource(ResourceFile file);

private:
    std::string m_Bytes;
};

} // namespace Engine
