/*
 * Keeps named sprite tables in a process-wide registry and fills them from the text of generated
 * descriptor files. ReadFile loads the text, Parse walks it line by line through a small state
 * machine, and only a complete result reaches Register. ParseMember and ParseNumbers take one
 * member line apart and refuse it at the first mismatch. Descriptors are handed out as shared
 * pointers to const, so a holder keeps its table after the registry has replaced or cleared it.
 * The registry has no lock of its own.
 */
#include "framework/toolkits/graphics/AtlasDescriptor.h"

#include "engine/base/Number.h"
#include "engine/io/FileSystem.h"
#include "framework/core/QBLog.h"

#include <algorithm>

namespace QBTools
{

namespace
{
std::vector<std::shared_ptr<const AtlasDescriptor>>& Registry()
{
    // Function-local, so the list is built at first use and code that registers during static
    // initialisation finds it ready.
    static std::vector<std::shared_ptr<const AtlasDescriptor>> registry;
    return registry;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool IsNameChar(char c)
{
    // Sprite names of the pack road keep their hyphens.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool IsName(std::string_view s)
{
    // Only the characters are checked, not the rules of a C++ identifier: "tree-01" passes, an
    // empty name or one with a space does not.
    return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar);
}

// "<x>f, <y>f, <w>f, <h>f" into four floats.
bool ParseNumbers(std::string_view list, float (&out)[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const size_t comma = list.find(',');
        // A comma must follow the first three numbers and must not follow the fourth, so lists of
        // three or five numbers are both refused here.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        std::string_view item = Trim(list.substr(0, comma));
        // Cuts one suffix letter at most: "0.25f" is parsed as "0.25", while "0.25ff" still
        // carries a letter into TryParse.
        if (!item.empty() && (item.back() == 'f' || item.back() == 'F')) item.remove_suffix(1);
        if (!Engine::Number::TryParse(item, out[i], Engine::NumberStyles::Float)) return false;
        if (comma != std::string_view::npos) list.remove_prefix(comma + 1);
    }
    return true;
}

// One member line: "static inline const <Type> <name> = <Type>(<numbers>);".
bool ParseMember(std::string_view line, std::string& name, float (&numbers)[4])
{
    constexpr std::string_view c_Lead = "static inline const ";
    if (!StartsWith(line, c_Lead)) return false;
    line.remove_prefix(c_Lead.size());
    const size_t typeEnd = line.find(' ');
    if (typeEnd == std::string_view::npos) return false;
    const std::string_view type = line.substr(0, typeEnd);
    line.remove_prefix(typeEnd + 1);
    const size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) return false;
    name = std::string(line.substr(0, equals));
    line.remove_prefix(equals + 3);
    // The name is checked only now because it was cut at " = " and could still hold spaces. The
    // type has to appear again after the equals sign, so a line naming two different types is
    // refused.
    if (!IsName(type) || !IsName(name) || !StartsWith(line, type)) return false;
    line.remove_prefix(type.size());
    // The length test comes first because size() - 2 would wrap on a shorter line. For "(0f, 0f,
    // 1f, 1f);", 17 characters long, the 14 between the brackets go to ParseNumbers.
    if (line.size() < 3 || line.front() != '(' || line.substr(line.size() - 2) != ");") return false;
    return ParseNumbers(line.substr(1, line.size() - 3), numbers);
}
} // namespace

std::string AtlasDescriptor::Name() const
{
    const size_t dot = m_FullName.rfind('.');
    return dot == std::string::npos ? m_FullName : m_FullName.substr(dot + 1);
}

void AtlasDescriptor::Add(std::string spriteName, Engine::Ptr<SpriteData> sprite)
{
    // A replaced record keeps its place in the list, so MemberNames keeps the order of first
    // declaration. The search is linear and names are case-sensitive.
    for (auto& [name, record] : m_Members)
        if (name == spriteName)
        {
            record = std::move(sprite);
            return;
        }
    m_Members.emplace_back(std::move(spriteName), std::move(sprite));
}

bool AtlasDescriptor::HasMember(std::string_view spriteName) const
{
    return std::any_of(m_Members.begin(), m_Members.end(), [&](const auto& m) { return m.first == spriteName; });
}

Engine::Ptr<SpriteData> AtlasDescriptor::Get(std::string_view spriteName) const
{
    for (const auto& [name, record] : m_Members)
        if (name == spriteName) return record;
    return nullptr;
}

std::vector<std::string> AtlasDescriptor::MemberNames() const
{
    std::vector<std::string> names;
    for (const auto& m : m_Members)
        names.push_back(m.first);
    return names;
}

void AtlasDescriptor::Register(std::shared_ptr<const AtlasDescriptor> descriptor)
{
    if (!descriptor) return;
    auto& registry = Registry();
    for (auto& d : registry)
        if (d->FullName() == descriptor->FullName())
        {
            // Swaps the pointer only: code that still holds the former descriptor goes on reading
            // the old table, and has to call Find again to see the new one.
            d = std::move(descriptor);
            return;
        }
    registry.push_back(std::move(descriptor));
}

std::shared_ptr<const AtlasDescriptor> AtlasDescriptor::Find(std::string_view name)
{
    // Two passes, so that an exact full name wins over a short one whatever the registration
    // order. With "Game.Props" registered before "Props", Find("Props") returns the second; a
    // single pass would return the first.
    for (const auto& d : Registry())
        if (d->FullName() == name) return d;
    for (const auto& d : Registry())
        if (d->Name() == name) return d;
    return nullptr;
}

std::shared_ptr<const AtlasDescriptor> AtlasDescriptor::Parse(std::string_view text, std::string_view fileName)
{
    std::shared_ptr<AtlasDescriptor> descriptor;
    // 0: before the struct line, 1: expecting "{", 2: members, 3: after "};".
    int stage = 0;
    size_t lineNumber = 0;
    const auto refuse = [&](std::string_view why)
    {
        QBLog::LogRed("Error", "AtlasDescriptor: " + std::string(fileName) + ":" + std::to_string(lineNumber) + ": " +
                                   std::string(why));
        return nullptr;
    };
    while (!text.empty() || lineNumber == 0)
    {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Trimming drops the leading tab of member lines and the "\r" of Windows line ends, so the
        // exact comparisons below work for both line-end styles.
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        if (stage == 0)
        {
            if (line == "#pragma once" || StartsWith(line, "#include ") || StartsWith(line, "using namespace "))
                continue;
            if (!StartsWith(line, "struct ") || !IsName(Trim(line.substr(7))))
                return refuse("expected \"struct <Name>\"");
            descriptor = std::make_shared<AtlasDescriptor>(std::string(Trim(line.substr(7))));
            stage = 1;
        }
        else if (stage == 1)
        {
            if (line != "{") return refuse("expected \"{\"");
            stage = 2;
        }
        else if (stage == 2)
        {
            if (line == "};")
            {
                stage = 3;
                continue;
            }
            std::string name;
            float n[4];
            if (!ParseMember(line, name, n))
                return refuse("expected \"static inline const <Type> <name> = <Type>(x, y, w, h);\"");
            // A sprite name declared twice is no error: Add lets the later line replace the
            // earlier record.
            descriptor->Add(std::move(name), Engine::Ptr<SpriteData>(Engine::New<SpriteData>(n[0], n[1], n[2], n[3])));
        }
        else
            return refuse("text after the closing \"};\"");
    }
    // Catches a text that ends early in any stage, an empty one included; without it a truncated
    // file would yield a partial or null descriptor with no error line.
    if (stage != 3) return refuse("the descriptor does not end with \"};\"");
    return descriptor;
}

std::shared_ptr<const AtlasDescriptor> AtlasDescriptor::ReadFile(const std::string& path)
{
    std::string error;
    const std::optional<std::string> text = Engine::FileSystem::ReadFile(path, &error);
    if (!text)
    {
        QBLog::LogRed("Error", "AtlasDescriptor: cannot read '" + path + "': " + error);
        return nullptr;
    }
    std::shared_ptr<const AtlasDescriptor> descriptor = Parse(*text, path);
    // Registered only after a full parse, so a broken file leaves an earlier descriptor of the
    // same name in use.
    if (descriptor) Register(descriptor);
    return descriptor;
}

void AtlasDescriptor::ResetForTests()
{
    Registry().clear();
}

} // namespace QBTools
