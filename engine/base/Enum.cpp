/*
 * Rebuilds an enumeration's names and values at run time from the source text of its member list.
 * MakeEnumInfo splits the list at commas and numbers the members, handing explicit initialisers to
 * EvalInitialiser along with the members parsed so far. The EnumInfo methods then search that
 * table from the front, to print a value as a name or to turn text back into a value. Declaration
 * order matters throughout, since implicit values and first-match lookups depend on it.
 */
#include "engine/base/Enum.h"

#include "engine/base/Number.h"
#include "engine/base/RefObject.h"
#include "engine/base/Text.h"

#include <stdexcept>

namespace Engine
{

namespace
{

// Returns a view into the same characters, so the text behind it must outlive the result.
std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Keeps empty pieces: "a,,b" gives three parts and an empty text gives one empty part. The
// separator must not be empty, or start would never advance.
std::vector<std::string_view> Split(std::string_view s, std::string_view sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true)
    {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            break;
        start = at + sep.size();
    }
    return parts;
}

// Evaluates a member initialiser written in the enum macro: literals, earlier members, '|' and '<<'.
int64_t EvalInitialiser(std::string_view expr, const std::vector<EnumMember>& earlier)
{
    int64_t result = 0;
    // Splitting at '|' before '<<' gives the shift the tighter binding, as in C++: "1 << 2 | 1" is
    // 4 | 1 = 5.
    for (std::string_view orPart : Split(expr, "|"))
    {
        const auto shiftParts = Split(orPart, "<<");
        int64_t term = 0;
        for (size_t i = 0; i < shiftParts.size(); ++i)
        {
            std::string_view atom = TrimView(shiftParts[i]);
            // Only parentheses around a single atom are peeled, nested ones included, because the
            // operators have been split off by now.
            while (atom.size() >= 2 && atom.front() == '(' && atom.back() == ')')
                atom = TrimView(atom.substr(1, atom.size() - 2));
            bool negative = false;
            if (!atom.empty() && atom.front() == '-')
            {
                // The sign is set aside and applied after the lookup, so it works for decimal, hex
                // and named atoms alike.
                negative = true;
                atom = TrimView(atom.substr(1));
            }
            int64_t value = 0;
            bool found = false;
            if (atom.size() > 2 && atom[0] == '0' && (atom[1] == 'x' || atom[1] == 'X'))
                found = Number::TryParse(atom.substr(2), value, NumberStyles::HexNumber);
            else if (!atom.empty() && atom.front() >= '0' && atom.front() <= '9')
            {
                // Integer suffixes belong to the C++ literal and not to the number: "4u" is parsed
                // as "4".
                while (!atom.empty() && (atom.back() == 'u' || atom.back() == 'U' || atom.back() == 'l' ||
                                         atom.back() == 'L'))
                    atom.remove_suffix(1);
                found = Number::TryParse(atom, value, NumberStyles::Integer);
            }
            else
            {
                for (const auto& m : earlier)
                    if (m.name == atom)
                    {
                        value = m.value;
                        found = true;
                    }
            }
            // The exception surfaces at the first use of EnumInfoOf for the type; its static stays
            // uninitialised, so the next use tries again.
            if (!found)
                throw std::logic_error("QB_ENUM: unsupported member initialiser '" + std::string(expr) + "'");
            if (negative)
                value = -value;
            // Shifts apply from left to right: "1 << 2 << 3" goes 1, 4, 32. The unsigned cast
            // keeps a shift into the sign bit well defined.
            term = i == 0 ? value : static_cast<int64_t>(static_cast<uint64_t>(term) << value);
        }
        result |= term;
    }
    return result;
}

} // namespace

EnumInfo detail::MakeEnumInfo(const std::type_info& type, const char* source, const char* underlyingName)
{
    EnumInfo info;
    info.fullName = ManagedTypeName(type);
    info.name = SimpleTypeName(info.fullName);
    info.underlying = underlyingName;
    int64_t next = 0;
    for (std::string_view item : Split(source, ","))
    {
        item = TrimView(item);
        if (item.empty())
            continue; // trailing comma
        EnumMember member;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos)
        {
            member.name = std::string(item);
            member.value = next;
        }
        else
        {
            member.name = std::string(TrimView(item.substr(0, eq)));
            member.value = EvalInitialiser(item.substr(eq + 1), info.members);
        }
        // A member without an initialiser follows its predecessor, even after an explicit value:
        // "A, B = 5, C" gives 0, 5 and 6.
        next = member.value + 1;
        info.members.push_back(std::move(member));
    }
    return info;
}

const EnumMember* EnumInfo::FindByValue(int64_t value) const
{
    for (const auto& m : members)
        if (m.value == value)
            return &m;
    return nullptr;
}

const EnumMember* EnumInfo::FindByName(std::string_view text, bool ignoreCase) const
{
    // When names differ only by case and ignoreCase is set, the one declared first wins.
    for (const auto& m : members)
        if (ignoreCase ? Text::EqualsIgnoreCase(m.name, text) : m.name == text)
            return &m;
    return nullptr;
}

std::string EnumInfo::NameOf(int64_t value) const
{
    if (const EnumMember* m = FindByValue(value))
        return m->name;
    return Number::ToString(value);
}

bool EnumInfo::TryParse(std::string_view text, bool ignoreCase, int64_t& out) const
{
    out = 0;
    const std::string_view trimmed = TrimView(text);
    if (trimmed.empty())
        return false;
    const char first = trimmed.front();
    // A member name can't start with a digit or a sign, so the first character decides between
    // number and names. A number is not checked against the members.
    if ((first >= '0' && first <= '9') || first == '-' || first == '+')
        return Number::TryParse(trimmed, out, NumberStyles::AllowLeadingSign | NumberStyles::AllowLeadingWhite |
                                                  NumberStyles::AllowTrailingWhite);
    int64_t result = 0;
    for (std::string_view part : Split(trimmed, ","))
    {
        // An empty piece, as in "A,,B", matches no member and fails the whole parse.
        const EnumMember* m = FindByName(TrimView(part), ignoreCase);
        if (!m)
            return false;
        result |= m->value;
    }
    // Written only once every name has been resolved, so an unknown name leaves out at 0 and not
    // at a partial value. Names with values 1 and 2 combine to 3.
    out = result;
    return true;
}

} // namespace Engine
