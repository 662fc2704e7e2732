/*
 * Builds a tree of mixer groups and a set of named parameters from JSON, and looks them up by path
 * or name. Parse creates a mixer with a default group and has Reader replace it with the groups
 * described, then resolve the parameters against them. Groups sit in one flat list with each
 * parent ahead of its children, an order the audio engine relies on when it mixes buses. A mixer
 * is known to the engine from construction to destruction, and its groups may outlive it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Console.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace Engine
{

using Json = nlohmann::json;

// Builds a mixer from a parsed description; the first fault found stops it with `error` set.
class AudioMixer::Reader
{
public:
    // Holds references only: the mixer and the error string must outlive the reader. The mixer
    // should be newly made, since Read replaces its groups but adds to its parameters.
    Reader(AudioMixer& mixer, std::string& error) : m_Mixer(mixer), m_Error(error) {}

    bool Read(const Json& root)
    {
        if (!root.is_object()) return Fail("the description is not a JSON object");
        if (!OnlyKeys(root, {"version", "master", "parameters"}, "the description")) return false;
        // The version may be left out; when given it must be an integer equal to c_Version.
        if (const auto version = root.find("version"); version != root.end())
        {
            if (!version->is_number_integer() || version->get<int64_t>() != c_Version)
                return Fail("version " + version->dump() + " is not " + std::to_string(c_Version));
        }
        const auto master = root.find("master");
        if (master == root.end()) return Fail("no \"master\" group");
        // Drops the default group made by the constructor, so that the one described becomes the
        // first in the list and the root.
        m_Mixer.m_Groups.clear();
        if (!ReadGroup(*master, nullptr, 1)) return false;
        // Read after the groups, because each parameter is resolved to a group at once.
        if (const auto parameters = root.find("parameters"); parameters != root.end())
        {
            if (!parameters->is_array()) return Fail("\"parameters\" is not a list");
            if (parameters->size() > static_cast<size_t>(c_MaxParameters))
                return Fail("more than " + std::to_string(c_MaxParameters) + " parameters");
            for (const Json& parameter : *parameters)
                if (!ReadParameter(parameter)) return false;
        }
        return true;
    }

private:
    // Returns false so that a caller can set the reason and give up in one statement.
    bool Fail(std::string message)
    {
        m_Error = std::move(message);
        return false;
    }

    // An unknown key is an error, so a misspelt "volum" is reported instead of quietly leaving the
    // default in place.
    bool OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys, const std::string& what)
    {
        for (const auto& item : object.items())
            if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
                return Fail(what + " has an unknown key \"" + item.key() + "\"");
        return true;
    }

    bool ReadNumber(const Json& object, const char* key, float& value, const std::string& what)
    {
        const auto it = object.find(key);
        // A missing key is no fault: value keeps the default that the caller put in it.
        if (it == object.end()) return true;
        if (!it->is_number()) return Fail(what + ": \"" + key + "\" is not a number");
        // Clamped while a double: a double beyond the float range does not convert.
        value = static_cast<float>(std::clamp(it->get<double>(), -1e9, 1e9));
        return true;
    }

    // Reads a group and then, depth first, its children. A failure part way leaves the groups read
    // so far in the mixer, which Parse then throws away.
    bool ReadGroup(const Json& description, AudioMixerGroup* parent, int depth)
    {
        if (!description.is_object()) return Fail("a group is not a JSON object");
        // The root counts as depth 1. The test comes before any descent, so it also bounds the
        // recursion.
        if (depth > c_MaxDepth) return Fail("groups nest deeper than " + std::to_string(c_MaxDepth));
        if (m_Mixer.m_Groups.size() >= static_cast<size_t>(c_MaxGroups))
            return Fail("more than " + std::to_string(c_MaxGroups) + " groups");
        const auto name = description.find("name");
        if (name == description.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Fail("a group has no name");
        const std::string& text = name->get_ref<const std::string&>();
        // The slash separates the parts of a path: a group named "A/B" could not be told from a
        // group B inside A.
        if (text.find('/') != std::string::npos) return Fail("the group name \"" + text + "\" holds a '/'");
        const std::string path = parent ? parent->Path() + "/" + text : text;
        const std::string what = "group \"" + path + "\"";
        if (!OnlyKeys(description, {"name", "volume", "lowpass", "children"}, what)) return false;
        // Only whole paths must differ. "Master/A/Hit" and "Master/B/Hit" may coexist, while two
        // children named Hit under the same parent are refused.
        for (const auto& group : m_Mixer.m_Groups)
            if (group.Get()->Path() == path) return Fail("two groups are named \"" + path + "\"");
        // In decibels, so the default of 0 leaves the level unchanged.
        float volume = 0.0f;
        float lowpass = AudioMixerGroup::c_NoLowpassHertz;
        if (!ReadNumber(description, "volume", volume, what) || !ReadNumber(description, "lowpass", lowpass, what))
            return false;
        auto group = New<AudioMixerGroup>(text, path, parent);
        group->m_Mixer = &m_Mixer;
        group->SetVolume(volume);
        group->SetLowpassCutoff(lowpass);
        // Taken before ownership moves into the list. It stays valid as children are appended,
        // because the list may move its pointers but not the groups they point to.
        AudioMixerGroup* raw = group.get();
        // Added before the children are read, which is what puts parents first in the list.
        m_Mixer.m_Groups.emplace_back(std::move(group));
        const auto children = description.find("children");
        if (children == description.end()) return true;
        if (!children->is_array()) return Fail(what + ": \"children\" is not a list");
        for (const Json& child : *children)
            if (!ReadGroup(child, raw, depth + 1)) return false;
        return true;
    }

    bool ReadParameter(const Json& description)
    {
        if (!description.is_object()) return Fail("a parameter is not a JSON object");
        const auto name = description.find("name");
        if (name == description.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Fail("a parameter has no name");
        Parameter parameter;
        parameter.name = name->get<std::string>();
        const std::string what = "parameter \"" + parameter.name + "\"";
        if (!OnlyKeys(description, {"name", "group", "property"}, what)) return false;
        // Find returns the first match, so a second parameter of the same name could never be
        // reached.
        if (m_Mixer.Find(parameter.name)) return Fail("two parameters are named \"" + parameter.name + "\"");
        const auto group = description.find("group");
        if (group == description.end() || !group->is_string()) return Fail(what + " names no group");
        parameter.group = FindGroup(group->get_ref<const std::string&>());
        // FindGroup has left its reason in m_Error; the longer message is put together from it
        // before Fail overwrites it.
        if (!parameter.group) return Fail(what + ": " + m_Error);
        const auto property = description.find("property");
        // A property that is missing or not a string matches neither kind and ends in the error
        // below.
        const std::string kind =
            property != description.end() && property->is_string() ? property->get<std::string>() : std::string();
        if (kind == "volume")
        {
            parameter.property = Property::Volume;
            // The value after the group has been set up, which is what ClearParameter goes back
            // to.
            parameter.initial = parameter.group->Volume();
        }
        else if (kind == "lowpass")
        {
            parameter.property = Property::Lowpass;
            parameter.initial = parameter.group->LowpassCutoff();
        }
        else
            return Fail(what + ": \"property\" is not \"volume\" or \"lowpass\"");
        m_Mixer.m_Parameters.push_back(std::move(parameter));
        return true;
    }

    // By path, else by a name only one group has; null with the reason in m_Error.
    AudioMixerGroup* FindGroup(const std::string& pathOrName)
    {
        AudioMixerGroup* byName = nullptr;
        int named = 0;
        for (const auto& group : m_Mixer.m_Groups)
        {
            // A full path wins at once, even when an earlier group matched by name; name matches
            // are only judged after the whole list has been seen.
            if (group.Get()->Path() == pathOrName) return group.Get();
            if (group.Get()->Name() == pathOrName)
            {
                byName = group.Get();
                ++named;
            }
        }
        // "Hit" finds "Master/A/Hit" while it is the only group of that name; with a
        // "Master/B/Hit" as well, it is refused as ambiguous and the path is needed.
        if (named == 1) return byName;
        m_Error = named == 0 ? "no group \"" + pathOrName + "\"" : "several groups are named \"" + pathOrName + "\"";
        return nullptr;
    }

    AudioMixer& m_Mixer;
    std::string& m_Error;
};

AudioMixer::AudioMixer(std::string name)
{
    SetName(std::move(name));
    auto master = New<AudioMixerGroup>("Master", "Master", nullptr);
    master->m_Mixer = this;
    m_Groups.emplace_back(std::move(master));
    // Last, so the engine only learns of a mixer that already has its root group.
    AudioEngine::AddMixer(this);
}

AudioMixer::~AudioMixer()
{
    // Leaves the engine's list before the groups are touched, so a later render does not reach
    // them through this mixer.
    AudioEngine::RemoveMixer(this);
    // Sources may still hold a group. Clearing its back pointer keeps it from pointing at a
    // destroyed mixer and tells the engine to send such sources to the output.
    for (const auto& group : m_Groups)
        group.Get()->m_Mixer = nullptr;
}

Ptr<AudioMixer> AudioMixer::Parse(std::string name, std::string_view json, std::string& error)
{
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded())
    {
        error = "not JSON";
        return nullptr;
    }
    auto mixer = New<AudioMixer>(std::move(name));
    // On failure the half-built mixer is destroyed on return, and its destructor takes it off the
    // engine's list again.
    if (!Reader(*mixer, error).Read(root)) return nullptr;
    return Ptr<AudioMixer>(std::move(mixer));
}

std::vector<Ptr<AudioMixerGroup>> AudioMixer::FindGroups(std::string_view subPath) const
{
    std::vector<Ptr<AudioMixerGroup>> found;
    for (const auto& group : m_Groups)
    {
        const std::string_view path = group.Get()->Path();
        // The match must begin at a path boundary: "FX" finds "Master/FX" but not "Master/SFX",
        // where the character before it is an S. The size test keeps the index into the path from
        // going below zero. An empty sub-path finds every group.
        const bool match =
            subPath.empty() || path == subPath ||
            (path.size() > subPath.size() && path.ends_with(subPath) && path[path.size() - subPath.size() - 1] == '/');
        if (match) found.push_back(group);
    }
    return found;
}

// Returns a pointer into m_Parameters, valid only until that list changes.
const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const
{
    for (const Parameter& parameter : m_Parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

bool AudioMixer::SetParameter(std::string_view name, float value)
{
    const Parameter* parameter = Find(name);
    if (!parameter) return false;
    // The group's setter decides the result, so false can mean an unknown name or a value the
    // group did not take.
    return parameter->property == Property::Volume ? parameter->group->SetVolume(value)
                                                   : parameter->group->SetLowpassCutoff(value);
}

bool AudioMixer::GetParameter(std::string_view name, float& value) const
{
    const Parameter* parameter = Find(name);
    // An unknown name leaves value untouched.
    if (!parameter) return false;
    value = parameter->property == Property::Volume ? parameter->group->Volume() : parameter->group->LowpassCutoff();
    return true;
}

bool AudioMixer::ClearParameter(std::string_view name)
{
    const Parameter* parameter = Find(name);
    // Goes through SetParameter, so the initial value takes the same route as any other.
    return parameter && SetParameter(name, parameter->initial);
}

std::vector<std::string> AudioMixer::ParameterNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Parameters.size());
    for (const Parameter& parameter : m_Parameters)
        names.push_back(parameter.name);
    return names;
}

std::span<const std::string_view> AudioMixer::ResourceExtensions()
{
    // Static, because the span returned only refers to the array and must remain valid after the
    // call.
    static constexpr std::array<std::string_view, 2> c_Extensions = {".json", ".mixer"};
    return c_Extensions;
}

Ptr<AudioMixer> AudioMixer::FromResource(ResourceFile file)
{
    std::string error;
    Ptr<AudioMixer> mixer = Parse(std::move(file.name), file.bytes, error);
    // The parse error is logged here together with the path, and the caller just gets null.
    if (!mixer) Console::LogError("Resources.Load() failed - '" + file.path + "': not a mixer: " + error);
    return mixer;
}

} // namespace Engine
