#pragma once
// Engine::AudioMixer: a tree of mixer groups (buses) with exposed parameters, read from a JSON description (a .json
// or .mixer resource or package file, loaded as Resources::Load<AudioMixer>). Named after its file.
//
//   { "version": 1,
//     "master": { "name": "Master", "volume": 0, "lowpass": 22000,
//                 "children": [ { "name": "Music1" }, { "name": "Music2", "volume": -6 } ] },
//     "parameters": [ { "name": "Lowpass", "group": "Master", "property": "lowpass" },
//                     { "name": "Music1Volume", "group": "Music1", "property": "volume" } ] }
//
// "version" may be left out (1). A group has a "name" (no '/'; siblings differ), a "volume" in decibels (0; -80 and
// below is silence) and a "lowpass" cutoff in hertz (22000: none), both optional, and optional "children". A
// parameter exposes one group's "volume" (decibels) or "lowpass" (hertz) under a name; its "group" is a group's path
// ("Master/Music1") or a name only one group has. Anything else (another key, a wrong type, a missing or repeated
// name, a tree deeper than c_MaxDepth or larger than c_MaxGroups) refuses the file with an error saying what.
//
// Main thread only.

#include "engine/audio/AudioMixerGroup.h"
#include "engine/resources/ResourceFile.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AudioMixer : public Object
{
public:
    // Versions of the description: 1, the group tree and the parameters above.
    static constexpr int c_Version = 1;
    static constexpr int c_MaxDepth = 16;
    static constexpr int c_MaxGroups = 256;
    static constexpr int c_MaxParameters = 256;

    // Use Parse; public for Engine::New.
    explicit AudioMixer(std::string name);
    ~AudioMixer() override;

    // The mixer described by `json`; nullptr with `error` set (nothing logged) when the description is refused.
    static Ptr<AudioMixer> Parse(std::string name, std::string_view json, std::string& error);

    // The root group.
    const Ptr<AudioMixerGroup>& Master() const { return m_Groups.front(); }
    // Every group, parents before their children, siblings in file order.
    const std::vector<Ptr<AudioMixerGroup>>& Groups() const { return m_Groups; }
    // The groups whose path is `subPath` or ends with "/" + `subPath` ("Music1" finds "Master/Music1"), in the order of
    // Groups(); every group for an empty `subPath`.
    std::vector<Ptr<AudioMixerGroup>> FindGroups(std::string_view subPath) const;

    // Sets an exposed parameter (decibels or hertz, clamped as the group clamps them); false for a name not exposed
    // or a NaN value.
    bool SetParameter(std::string_view name, float value);
    // The parameter's current value; false (value unchanged) for a name not exposed.
    bool GetParameter(std::string_view name, float& value) const;
    // Back to the value of the description; false for a name not exposed.
    bool ClearParameter(std::string_view name);
    // The exposed names in file order.
    std::vector<std::string> ParameterNames() const;

    // For Resources::Load and asset packages.
    static std::span<const std::string_view> ResourceExtensions();
    static Ptr<AudioMixer> FromResource(ResourceFile file);

private:
    friend class AudioEngine;
    enum class Property
    {
        Volume,
        Lowpass,
    };
    struct Parameter
    {
        std::string name;
        AudioMixerGroup* group = nullptr;
        Property property = Property::Volume;
        float initial = 0.0f;
    };
    class Reader;

    const Parameter* Find(std::string_view name) const;

    std::vector<Ptr<AudioMixerGroup>> m_Groups; // never empty once parsed
    std::vector<Parameter> m_Parameters;
};

} // namespace Engine
