#include "engine/resources/AudioClip.h"

#include <array>

namespace Engine
{

AudioClip::AudioClip(std::string name, std::string bytes) : m_Bytes(std::move(bytes))
{
    SetName(std::move(name));
}

std::span<const std::string_view> AudioClip::ResourceExtensions()
{
    static constexpr std::array<std::string_view, 2> c_Extensions = {".wav", ".ogg"};
    return c_Extensions;
}

Ptr<AudioClip> AudioClip::FromResource(ResourceFile file)
{
    return Ptr<AudioClip>(New<AudioClip>(std::move(file.name), std::move(file.bytes)));
}

} // namespace Engine
