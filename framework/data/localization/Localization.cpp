// Localization: the text tables and their shaping. Sections, in order:
//   state and settings       the single instance, the static settings and the event
//   loading and the XML walk  resource lookup, strict reading of the table, entries
//   clean-up                  the four clean-up steps applied to every text read
//   lookups                   GetLocalizedText and Contains with the missing-text rule
//   charset                   the set of characters the texts use
//   right-to-left shaping     presentation forms, LAM-ALEF, vowel layers, reversal, wrapping

#include "framework/data/localization/Localization.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Screen.h"
#include "framework/util/Misc.h"

#include <pugixml.hpp>

#include <algorithm>

namespace QBTools
{

// ==== state and settings ============================================================================================

namespace
{

// Holds what the static operations share. ResetForTests replaces it as a whole, so a new setting
// needs its default here, as a member initializer, to be covered by that reset.
struct LocalizationState
{
    // Null until the first Instance() call; the table, the language name and the character set
    // live in this object, not in the static settings.
    Engine::Ptr<Localization> instance;
    Engine::Event<> onLoadLanguage;
    bool cleanMultiWhiteSpace = false;
    bool logCheckValidity = true;
    Localization::EMissingTextBehaviour missingCase = Localization::EMissingTextBehaviour::KeepEmpty;
    // Format for an id that has no entry, used when missingCase is DefaultString;
    // missingValueString is its counterpart for an entry whose text is empty. FormatWithId puts
    // the id in place of {0}.
    std::string missingKeyString = "Missing TextId ({0})";
    std::string missingValueString = "Missing Translation ({0})";
};

LocalizationState& State()
{
    // A function-local static is built on the first call, so code that runs during the static
    // initialization of another translation unit gets a ready state.
    static LocalizationState state;
    return state;
}

// Replaces each {0} in the format by the id: "Missing TextId ({0})" with the id MENU_PLAY gives
// "Missing TextId (MENU_PLAY)". A format without {0} comes back unchanged. The search goes on in
// the format, not in the output, so an id that itself contains {0} is not expanded again.
std::string FormatWithId(const std::string& format, std::string_view id)
{
    std::string out;
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from))
    {
        out.append(format, from, at - from);
        out.append(id);
        // Steps over the three characters of the placeholder.
        from = at + 3;
    }
    out.append(format, from);
    return out;
}

} // namespace

Localization::Localization() = default;

// Creates the instance on the first call and loads the table of the system language, with English
// as the fallback. If that load fails, the instance stays with an empty table and later calls do
// not try again. As most static operations come through here, the first of them can cause a load
// and raise the event.
Engine::Ptr<Localization> Localization::Instance()
{
    LocalizationState& s = State();
    if (!s.instance)
    {
        // Registered before the first load, so listeners of that load can already use the static operations.
        s.instance = Engine::Ptr<Localization>(Engine::New<Localization>());
        // The load works through this local pointer because a listener run by it can reach the
        // shared state and reassign s.instance.
        const Engine::Ptr<Localization> instance = s.instance;
        // Set before the load, so GetLanguage has an answer even when no table can be read.
        instance->m_Language = Engine::EnumName(Engine::Application::GetSystemLanguage());
        // LoadLanguage takes a view and assigns m_Language itself; passing a copy keeps that view
        // from pointing into the string being overwritten.
        instance->LoadLanguage(std::string(instance->m_Language), true);
    }
    return s.instance;
}

Engine::Event<>& Localization::OnLoadLanguage()
{
    return State().onLoadLanguage;
}
bool Localization::CleanMultiWhiteSpace()
{
    return State().cleanMultiWhiteSpace;
}
void Localization::SetCleanMultiWhiteSpace(bool clean)
{
    State().cleanMultiWhiteSpace = clean;
}
bool Localization::LogCheckValidity()
{
    return State().logCheckValidity;
}
void Localization::SetLogCheckValidity(bool log)
{
    State().logCheckValidity = log;
}
Localization::EMissingTextBehaviour Localization::MissingCase()
{
    return State().missingCase;
}
void Localization::SetMissingCase(EMissingTextBehaviour missingCase)
{
    State().missingCase = missingCase;
}
const std::string& Localization::MissingKeyString()
{
    return State().missingKeyString;
}
void Localization::SetMissingKeyString(std::string format)
{
    State().missingKeyString = std::move(format);
}
const std::string& Localization::MissingValueString()
{
    return State().missingValueString;
}
void Localization::SetMissingValueString(std::string format)
{
    State().missingValueString = std::move(format);
}

// Puts the settings back to their defaults and drops the instance, and with it the table and the
// character set; the next Instance() call loads the system language anew.
void Localization::ResetForTests()
{
    State() = LocalizationState{};
}

// ==== loading and the XML walk ======================================================================================

namespace
{

// Reports why a table was refused. The closing words of the message hold because ParseTable calls
// this before it clears m_LocalizedTexts; a call placed after that point would make them untrue.
void LoadFailed(std::string_view resourcePath, std::string_view why)
{
    QBLog::LogRed("Error", "Localization.LoadLanguage() failed - '" + std::string(resourcePath) + "' " +
                               std::string(why) + "; the texts loaded before stay in use");
}

// A text the XML reader can take: valid UTF-8 without U+0000.
bool IsReadableText(std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        size_t length = 0;
        const char32_t c = Engine::Text::DecodeUtf8(text, i, length);
        // A real U+FFFD takes three bytes in UTF-8, so together with length 1 it marks a byte that
        // could not be decoded, while one written in the text passes. Zero is refused because node
        // and attribute values are later handled as zero-terminated strings.
        if (c == 0 || (c == 0xFFFD && length == 1)) return false;
        i += length;
    }
    return true;
}

// Resolves the five standard entities and character references; anything else after '&' is an error.
bool ResolveReferences(std::string_view raw, std::string& out, std::string& error)
{
    // The output is rebuilt from scratch on each call, so one buffer can serve many values; after
    // a failure it holds just the part before the bad reference. Example: "a &lt; b&#33;" gives "a
    // < b!".
    out.clear();
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] != '&')
        {
            out += raw[i];
            continue;
        }
        // The name runs up to the next semicolon, wherever that is. In "A & B; C" the name is "
        // B", which fails further down as an unknown entity rather than as a lone ampersand.
        const size_t semi = raw.find(';', i + 1);
        if (semi == std::string_view::npos)
        {
            error = "holds an '&' that starts no reference";
            return false;
        }
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() >= 2 && name[0] == '#')
        {
            // Only a lower-case x announces hexadecimal, as in XML; "&#X41;" is read as decimal
            // and fails at the X.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            // Eight digits at most keep the sum inside 32 bits: the largest hexadecimal value is
            // 0xFFFFFFFF, the largest decimal one 99999999. The range test after the loop
            // therefore sees the true number. Longer references are refused even when their extra
            // digits are leading zeros.
            bool ok = !digits.empty() && digits.size() <= 8;
            for (const char d : digits)
            {
                if (!ok) break;
                uint32_t v;
                if (d >= '0' && d <= '9')
                    v = static_cast<uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = static_cast<uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = static_cast<uint32_t>(d - 'A' + 10);
                else
                {
                    ok = false;
                    break;
                }
                // For "&#x41;" the code goes from 0 to 4 and then to 4 * 16 + 1 = 65, the letter
                // A.
                code = code * (hex ? 16u : 10u) + v;
            }
            // Zero would end the value early when it is read as a zero-terminated string,
            // surrogates are no characters of their own, and Unicode ends at 0x10FFFF.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            {
                error = "holds a bad character reference '&" + std::string(name) + ";'";
                return false;
            }
            Engine::Text::AppendUtf8(out, static_cast<char32_t>(code));
        }
        else
        {
            // The name is cut to 32 bytes because the semicolon that ended it may stand far away
            // in the text.
            error = "holds an unknown entity '&" + std::string(name.substr(0, 32)) + ";'";
            return false;
        }
        // Continues after the semicolon. What was just appended is not looked at again, so
        // "&amp;lt;" becomes the four characters "&lt;" and not "<".
        i = semi;
    }
    return true;
}

// Visits every node below the document in document order without recursion (a deep document cannot exhaust
// the stack): `start` on the way down, `end` once a node's children are done.
template <class Start, class End>
void WalkDocument(const pugi::xml_document& doc, Start start, End end)
{
    // For a document <a><b/><c/></a> the calls are start a, start b, end b, start c, end c, end a.
    // The walk moves on from the node it handed out, so a callback may change attributes but must
    // leave the node in the tree.
    pugi::xml_node node = doc.first_child();
    while (node)
    {
        start(node);
        if (const pugi::xml_node child = node.first_child())
        {
            node = child;
            continue;
        }
        // Climbs until a node with a next sibling is found. Each parent reached this way has all
        // its children done, so the next turn of this loop calls end for it.
        while (node)
        {
            end(node);
            if (const pugi::xml_node sibling = node.next_sibling())
            {
                node = sibling;
                break;
            }
            node = node.parent();
            // The document node is not part of the walk; the empty node set here ends both loops.
            if (node == doc) node = pugi::xml_node();
        }
    }
}

} // namespace

// Loads with the English fallback. When this is the first use of the class, Instance() loads the
// system language before the requested one, so two loads take place.
bool Localization::LoadLanguage(std::string_view language)
{
    return Instance()->LoadLanguage(language, true);
}

bool Localization::LoadLanguage(Engine::SystemLanguage language)
{
    return LoadLanguage(Engine::EnumName(language));
}

// Finds the resource, replaces the table, shapes it, then announces it. With fallback false a
// language without a resource gives false silently and changes nothing; the charset pass relies on
// that. With fallback true English is read instead, yet m_Language still takes the requested name.
// An empty name skips the first lookup.
bool Localization::LoadLanguage(std::string_view language, bool fallback)
{
    std::string resourcePath;
    Engine::Ptr<Engine::TextAsset> asset;
    if (!language.empty())
    {
        resourcePath = "Localization/" + std::string(language);
        asset = Misc::LoadAsset<Engine::TextAsset>(resourcePath);
    }
    if (!asset)
    {
        if (!fallback) return false;
        resourcePath = "Localization/English";
        asset = Misc::LoadAsset<Engine::TextAsset>(resourcePath);
        if (!asset)
        {
            QBLog::LogRed("Error", "Unable to find: " + std::string(language) + " neither English");
            return false;
        }
    }
    // A refused table leaves here before the language name changes and before the event, so table
    // and name still belong together.
    if (!ParseTable(resourcePath, asset->Text())) return false;
    // Must run once for each table read. A second pass would reverse again those texts that still
    // hold letters in their base codes.
    TransformArabicStrings();
    // Kept before the event: a listener may load another language, whose name must win.
    m_Language = std::string(language);
    OnLoadLanguage().Invoke();
    return true;
}

// Works in two passes over the parsed document: the first resolves and checks references, the
// second hands the nodes to the On... methods. The failing exits all lie before the old table is
// cleared, so false means that the previous texts are untouched.
bool Localization::ParseTable(std::string_view resourcePath, const std::string& text)
{
    if (text.empty())
    {
        LoadFailed(resourcePath, "is empty");
        return false;
    }
    if (!IsReadableText(text))
    {
        LoadFailed(resourcePath, "is not UTF-8 text");
        return false;
    }
    pugi::xml_document doc;
    // References are resolved below, strictly: the parser would keep an unknown entity as plain text.
    constexpr unsigned c_Options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_pi;
    // parse_pi is added because pugixml's default options drop processing instructions, which the
    // second pass passes on. With parse_escapes off, values keep their raw ampersands until the
    // first pass below.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), c_Options, pugi::encoding_utf8);
    if (!parsed)
    {
        LoadFailed(resourcePath, "is not well-formed XML: " + std::string(parsed.description()) + " at byte " +
                                     Engine::Number::ToString(static_cast<int64_t>(parsed.offset)));
        return false;
    }

    // Every reference in the document must resolve before any entry is taken, so a bad table changes nothing.
    std::string error;
    // One scratch buffer for the whole pass. For text nodes the result is used just to check
    // validity; attribute values are written back resolved.
    std::string resolved;
    bool valid = true;
    WalkDocument(
        doc,
        [&](pugi::xml_node node)
        {
            // The walk has no early exit, so after a failure the remaining nodes are skipped here.
            // This also keeps the message of the first error for the log.
            if (!valid) return;
            // CDATA sections are left out because an ampersand is an ordinary character there.
            if (node.type() == pugi::node_pcdata && !ResolveReferences(node.value(), resolved, error)) valid = false;
            for (pugi::xml_attribute a = node.first_attribute(); valid && a; a = a.next_attribute())
            {
                if (!ResolveReferences(a.value(), resolved, error))
                    valid = false;
                else
                    a.set_value(resolved.c_str(), resolved.size());
            }
        },
        [](pugi::xml_node) {});
    if (!valid)
    {
        LoadFailed(resourcePath, error);
        return false;
    }

    // From here on the function no longer fails: a faulty entry is logged and skipped by
    // OnStartElement while the rest of the table is still taken.
    m_LocalizedTexts.clear();
    OnStartParsing();
    // Reused for each element, hence the clear() before it is filled.
    XmlAttributes attributes;
    WalkDocument(
        doc,
        [&](pugi::xml_node node)
        {
            switch (node.type())
            {
            case pugi::node_element:
                attributes.clear();
                for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                    attributes.emplace_back(a.name(), a.value());
                OnStartElement(node.name(), attributes);
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                OnChars(node.value());
                break;
            case pugi::node_pi:
                OnProcessingInstruction(node.name(), node.value());
                break;
            default:
                break;
            }
        },
        [&](pugi::xml_node node)
        {
            // The walk reports the end of text and other nodes too; only elements have an end
            // call.
            if (node.type() == pugi::node_element) OnEndElement(node.name());
        });
    OnEndParsing();
    return true;
}

// Takes one entry from a Text element; other elements are ignored. Attributes count by position
// and not by name: the first is the id, the second the text, further ones are not read. The
// cleaned text is what lookups return later, so the missing-text rules see the result of the
// clean-up.
void Localization::OnStartElement(std::string_view name, const XmlAttributes& attributes)
{
    if (name != "Text") return;
    if (attributes.size() < 2)
    {
        QBLog::LogRed("Errors", "Some elements were not readable due to a Null pointer");
        return;
    }
    const std::string& id = attributes[0].second;
    // The clean-up works on UTF-16 so that characters such as U+2026 or U+00A7 are one unit and
    // can be compared and replaced by index.
    std::u16string chars = Engine::Text::Utf8ToUtf16(attributes[1].second);
    CleanSpecialChars(chars);
    // Must come before ReplaceNonBreakableSpaces. In "- \nB", with the break written as backslash
    // and n, the blank is removed here; turned into U+00A0 first, it would no longer count as a
    // blank and would stay at the end of the line.
    ForceEndLine(chars);
    ReplaceNonBreakableSpaces(chars);
    std::string text = Trim(Engine::Text::Utf16ToUtf8(chars));
    // emplace leaves an existing entry alone, so with a repeated id the first text wins and the
    // later one is logged and dropped.
    if (!m_LocalizedTexts.emplace(id, std::move(text)).second)
        QBLog::LogRed("Errors", "You have entered the same entry twice: " + Engine::Text::Excerpt(id));
}

std::string Localization::GetLanguage()
{
    return Instance()->m_Language;
}

// Gives Unknown when the current name is not one of the enumeration's, which can happen because
// LoadLanguage accepts free text.
Engine::SystemLanguage Localization::GetLanguageAsSystemLanguage()
{
    Engine::SystemLanguage language = Engine::SystemLanguage::Unknown;
    if (!Engine::EnumTryParse(GetLanguage(), false, language)) language = Engine::SystemLanguage::Unknown;
    return language;
}

// ==== clean-up ======================================================================================================

namespace
{

// Only U+0020 counts. Tabs, line feeds and U+00A0 are therefore neither collapsed nor removed
// around line breaks.
bool IsBlank(char16_t c)
{
    return c == u' ';
}

} // namespace

// Turns a written backslash-t into a tab and typographic dashes, quotes and the ellipsis into
// plain ASCII characters. The scan runs from the end, so erasing or inserting at i shifts just the
// units already handled.
void Localization::CleanSpecialChars(std::u16string& chars)
{
    const bool collapse = CleanMultiWhiteSpace();
    for (size_t i = chars.size(); i-- > 0;)
    {
        const char16_t c = chars[i];
        if (c == u'\\' && i + 1 < chars.size() && chars[i + 1] == u't')
        {
            // The tab overwrites the t and the backslash is erased, which leaves the tab at index
            // i for the test below.
            chars[i + 1] = u'\t';
            chars.erase(i, 1);
        }
        else if (c == u'\u2013')
            chars[i] = u'-';
        else if (c == u'\u2019')
            chars[i] = u'\'';
        else if (c == u'\u201C' || c == u'\u201D')
            chars[i] = u'"';
        else if (c == u'\u2026')
            chars.replace(i, 1, u"...");
        // Looks at the text as the replacements left it. For "a   b" the blank next to b stays and
        // the two before it are erased one by one, which gives "a b".
        if (collapse && IsBlank(chars[i]) && i + 1 < chars.size() && IsBlank(chars[i + 1])) chars.erase(i, 1);
    }
}

// Turns a written backslash-n and the sign U+00A7 into a line feed and removes the blanks on both
// sides. A line feed already present in the text is not matched, so blanks around it stay. The
// index is signed because it may go below zero.
void Localization::ForceEndLine(std::u16string& chars)
{
    for (int i = static_cast<int>(chars.size()) - 1; i >= 0; --i)
    {
        const size_t at = static_cast<size_t>(i);
        bool lineBreak = false;
        if (chars[at] == u'\\' && at + 1 < chars.size() && chars[at + 1] == u'n')
        {
            chars[at + 1] = u'\n';
            chars.erase(at, 1);
            lineBreak = true;
        }
        else if (chars[at] == u'\u00A7')
        {
            chars[at] = u'\n';
            lineBreak = true;
        }
        if (lineBreak)
        {
            // The right side goes first, as erasing there leaves the positions to the left valid.
            // For "a \n b" with a written break, the line feed lands at index 2; the blank at 3 is
            // erased, then the one at 1, and i drops to 1, where the line feed now is. The loop
            // continues at 0.
            RemoveRightWhiteSpace(i + 1, chars);
            // The scan goes on left of the blanks just removed.
            i -= RemoveLeftWhiteSpace(i - 1, chars);
        }
    }
}

// Makes a blank non-breaking when it stands before a character of c_Before or after one of
// c_After. In "Prix : 5 €" the blanks before the colon and before the euro sign change while the
// one after the colon stays. FormatArabicString splits at U+0020 alone, so such pairs stay on one
// line.
void Localization::ReplaceNonBreakableSpaces(std::u16string& chars)
{
    static constexpr std::u16string_view c_Before = u"!$?:;\u00A3\u20AC\u00BB";
    static constexpr std::u16string_view c_After = u"-\u00AB";
    for (size_t i = chars.size(); i-- > 0;)
    {
        if (!IsBlank(chars[i])) continue;
        const bool before = i + 1 < chars.size() && c_Before.find(chars[i + 1]) != std::u16string_view::npos;
        const bool after = i > 0 && c_After.find(chars[i - 1]) != std::u16string_view::npos;
        if (before || after) chars[i] = u'\u00A0';
    }
}

// Cuts line feeds, tabs and blanks from both ends. Working on bytes is fine because no multi-byte
// UTF-8 character contains these values. A U+00A0 set by the step before is kept. A text made up
// of trimmed characters becomes empty and later counts as a missing translation.
std::string Localization::Trim(std::string_view text)
{
    constexpr std::string_view c_Trimmed = "\n\t ";
    const size_t first = text.find_first_not_of(c_Trimmed);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(c_Trimmed);
    return std::string(text.substr(first, last - first + 1));
}

// Erases the run of blanks that starts at index and goes right, and returns its length. An index
// at or beyond the end, as after a break that closes the text, removes nothing.
int Localization::RemoveRightWhiteSpace(int index, std::u16string& chars)
{
    if (index < 0) return 0;
    size_t end = static_cast<size_t>(index);
    while (end < chars.size() && IsBlank(chars[end]))
        ++end;
    const size_t count = end > static_cast<size_t>(index) ? end - static_cast<size_t>(index) : 0;
    if (count) chars.erase(static_cast<size_t>(index), count);
    return static_cast<int>(count);
}

// Erases the run of blanks that ends at index and goes left. For "ab  " with index 3 the scan
// stops at 1 and two units go. ForceEndLine needs the returned count to correct its own position;
// index -1, for a break that opens the text, gives 0.
int Localization::RemoveLeftWhiteSpace(int index, std::u16string& chars)
{
    if (index < 0 || static_cast<size_t>(index) >= chars.size()) return 0;
    int start = index;
    while (start >= 0 && IsBlank(chars[static_cast<size_t>(start)]))
        --start;
    const int count = index - start;
    if (count) chars.erase(static_cast<size_t>(start + 1), static_cast<size_t>(count));
    return count;
}

// ==== lookups =======================================================================================================

bool Localization::GetLocalizedText(std::string_view textId, std::string& localizedText)
{
    // The result tells whether the id has an entry, not whether its text is filled: an entry with
    // an empty text gives true. The text handed out may be a substitute in both cases.
    const Engine::Ptr<Localization> instance = Instance();
    const EMissingTextBehaviour rule = MissingCase();
    // Cleared before the lookup, so textId must not be a view into localizedText. With KeepEmpty
    // this empty string is what the caller gets for a missing text.
    localizedText.clear();
    const auto it = instance->m_LocalizedTexts.find(textId);
    if (it == instance->m_LocalizedTexts.end())
    {
        if (rule == EMissingTextBehaviour::DisplayKey)
            localizedText = std::string(textId);
        else if (rule == EMissingTextBehaviour::DefaultString)
            localizedText = FormatWithId(MissingKeyString(), textId);
        return false;
    }
    localizedText = it->second;
    // The entry exists but has no text, so the rule applies again, now with the format for missing
    // values.
    if (localizedText.empty())
    {
        if (rule == EMissingTextBehaviour::DisplayKey)
            localizedText = std::string(textId);
        else if (rule == EMissingTextBehaviour::DefaultString)
            localizedText = FormatWithId(MissingValueString(), textId);
    }
    return true;
}

// Without the flag, a caller cannot tell a stored text from a substitute or an unknown id from an
// empty entry.
std::string Localization::GetLocalizedText(std::string_view textId)
{
    std::string text;
    GetLocalizedText(textId, text);
    return text;
}

// Gives the table's text as it is, without the missing-text rule; an unknown id is logged by
// Contains and gives an empty string.
std::string Localization::StoredText(const std::string& textId)
{
    if (!Contains(textId, true)) return {};
    const Engine::Ptr<Localization> instance = Instance();
    // The find cannot fail here because Contains has just found the id in the same table.
    return instance->m_LocalizedTexts.find(textId)->second;
}

// Tests for an entry, even one with an empty text. The log line needs both the caller's flag and
// the LogCheckValidity setting.
bool Localization::Contains(std::string_view textId, bool log)
{
    const Engine::Ptr<Localization> instance = Instance();
    if (instance->m_LocalizedTexts.find(textId) != instance->m_LocalizedTexts.end()) return true;
    if (log && LogCheckValidity()) QBLog::LogRed("Error", "Unknown text ID : " + std::string(textId));
    return false;
}

// ==== charset =======================================================================================================

const std::set<char16_t>& Localization::Chartable()
{
    return Instance()->m_CharTable;
}

// Visits the tables of many languages and so changes the loaded one; see CreateCustomCharset.
void Localization::UpdateCharset()
{
    Instance()->CreateCustomCharset();
}

void Localization::PushToCharset(const std::vector<std::string>& texts)
{
    // The character set grows here only in the editor; in a running game the call returns before
    // it touches the instance.
    if (!Engine::Application::IsEditor()) return;
    const Engine::Ptr<Localization> instance = Instance();
    for (const std::string& text : texts)
        instance->ExtractCharsetFromString(text);
}

void Localization::PushToCharset(const std::vector<char16_t>& chars)
{
    if (!Engine::Application::IsEditor()) return;
    const Engine::Ptr<Localization> instance = Instance();
    for (const char16_t c : chars)
        instance->AddCharToCharset(c);
}

// Collects codes 1 to 255, then the characters of each language that has a table. Each successful
// load replaces the current texts and language and raises the event, so afterwards the last
// language found is the active one. Languages with an enumeration value above Hindi are not
// visited.
void Localization::CreateCustomCharset()
{
    for (int code = 1; code <= 255; ++code)
        AddCharToCharset(static_cast<char16_t>(code));
    // Fallback is false, so a language without a resource is skipped instead of reading English
    // once more. The texts collected are already shaped by the load, so the presentation forms
    // that get drawn are in the set.
    for (int value = 0; value <= static_cast<int>(Engine::SystemLanguage::Hindi); ++value)
        if (LoadLanguage(Engine::EnumName(static_cast<Engine::SystemLanguage>(value)), false))
            ExtractCharsetFromLocalizedTexts();
}

void Localization::CreateNumbersCharset()
{
    for (char16_t c = u'0'; c <= u'9'; ++c)
        AddCharToCharset(c);
}

// Works on UTF-16 units: a character above U+FFFF adds its two surrogates as separate members.
void Localization::ExtractCharsetFromString(std::string_view text)
{
    for (const char16_t c : Engine::Text::Utf8ToUtf16(text))
        AddCharToCharset(c);
}

void Localization::ExtractCharsetFromLocalizedTexts()
{
    for (const auto& entry : m_LocalizedTexts)
        ExtractCharsetFromString(entry.second);
}

// Single entry point to the set, which drops duplicates and keeps the codes in ascending order;
// zero is refused.
void Localization::AddCharToCharset(char16_t c)
{
    if (c != 0) m_CharTable.insert(c);
}

// Writes consecutive codes as one range: 48, 49, 50, 65 give "chars=48-50" and "chars=65". The
// list is taken in the order given, so it should be ascending and free of duplicates to get the
// fewest lines.
std::vector<std::string> Localization::CreateCharsFromCharset(const std::vector<char16_t>& chars) const
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        // Held as int so that last + 1 after 0xFFFF is 65536 and matches no unit, instead of
        // wrapping to 0.
        const int first = chars[i];
        int last = first;
        while (i + 1 < chars.size() && chars[i + 1] == last + 1)
            last = chars[++i];
        std::string line = "chars=" + Engine::Number::ToString(static_cast<int32_t>(first));
        if (last != first) line += "-" + Engine::Number::ToString(static_cast<int32_t>(last));
        lines.push_back(std::move(line));
    }
    return lines;
}

// ==== right-to-left shaping =========================================================================================

namespace
{

// Fills a letter's place in a vowel layer when it has no mark there.
constexpr char16_t c_NoMark = u'\u2302';
// CheckCharPosition looks for this form at the end of the shaped text to see that the letter
// before does not join onward.
constexpr char16_t c_HamzaIsolated = u'\uFE80';

// Presentation forms of the letters from U+0621 to U+064A: isolated, final, initial, medial (0 where a letter has
// no such form; letters outside the table have none).
struct LetterForms
{
    char16_t letter;
    char16_t isolated;
    char16_t final;
    char16_t initial;
    char16_t medial;
};

// A zero in the initial column is what tells GiveMyCharBack that a letter does not join the one
// after it. U+063B to U+0640 have no row and pass through unshaped.
constexpr LetterForms c_Forms[] = {
    {u'\u0621', u'\uFE80', 0, 0, 0},                         // HAMZA
    {u'\u0622', u'\uFE81', u'\uFE82', 0, 0},                 // ALEF WITH MADDA ABOVE
    {u'\u0623', u'\uFE83', u'\uFE84', 0, 0},                 // ALEF WITH HAMZA ABOVE
    {u'\u0624', u'\uFE85', u'\uFE86', 0, 0},                 // WAW WITH HAMZA ABOVE
    {u'\u0625', u'\uFE87', u'\uFE88', 0, 0},                 // ALEF WITH HAMZA BELOW
    {u'\u0626', u'\uFE89', u'\uFE8A', u'\uFE8B', u'\uFE8C'}, // YEH WITH HAMZA ABOVE
    {u'\u0627', u'\uFE8D', u'\uFE8E', 0, 0},                 // ALEF
    {u'\u0628', u'\uFE8F', u'\uFE90', u'\uFE91', u'\uFE92'}, // BEH
    {u'\u0629', u'\uFE93', u'\uFE94', 0, 0},                 // TEH MARBUTA
    {u'\u062A', u'\uFE95', u'\uFE96', u'\uFE97', u'\uFE98'}, // TEH
    {u'\u062B', u'\uFE99', u'\uFE9A', u'\uFE9B', u'\uFE9C'}, // THEH
    {u'\u062C', u'\uFE9D', u'\uFE9E', u'\uFE9F', u'\uFEA0'}, // JEEM
    {u'\u062D', u'\uFEA1', u'\uFEA2', u'\uFEA3', u'\uFEA4'}, // HAH
    {u'\u062E', u'\uFEA5', u'\uFEA6', u'\uFEA7', u'\uFEA8'}, // KHAH
    {u'\u062F', u'\uFEA9', u'\uFEAA', 0, 0},                 // DAL
    {u'\u0630', u'\uFEAB', u'\uFEAC', 0, 0},                 // THAL
    {u'\u0631', u'\uFEAD', u'\uFEAE', 0, 0},                 // REH
    {u'\u0632', u'\uFEAF', u'\uFEB0', 0, 0},                 // ZAIN
    {u'\u0633', u'\uFEB1', u'\uFEB2', u'\uFEB3', u'\uFEB4'}, // SEEN
    {u'\u0634', u'\uFEB5', u'\uFEB6', u'\uFEB7', u'\uFEB8'}, // SHEEN
    {u'\u0635', u'\uFEB9', u'\uFEBA', u'\uFEBB', u'\uFEBC'}, // SAD
    {u'\u0636', u'\uFEBD', u'\uFEBE', u'\uFEBF', u'\uFEC0'}, // DAD
    {u'\u0637', u'\uFEC1', u'\uFEC2', u'\uFEC3', u'\uFEC4'}, // TAH
    {u'\u0638', u'\uFEC5', u'\uFEC6', u'\uFEC7', u'\uFEC8'}, // ZAH
    {u'\u0639', u'\uFEC9', u'\uFECA', u'\uFECB', u'\uFECC'}, // AIN
    {u'\u063A', u'\uFECD', u'\uFECE', u'\uFECF', u'\uFED0'}, // GHAIN
    {u'\u0641', u'\uFED1', u'\uFED2', u'\uFED3', u'\uFED4'}, // FEH
    {u'\u0642', u'\uFED5', u'\uFED6', u'\uFED7', u'\uFED8'}, // QAF
    {u'\u0643', u'\uFED9', u'\uFEDA', u'\uFEDB', u'\uFEDC'}, // KAF
    {u'\u0644', u'\uFEDD', u'\uFEDE', u'\uFEDF', u'\uFEE0'}, // LAM
    {u'\u0645', u'\uFEE1', u'\uFEE2', u'\uFEE3', u'\uFEE4'}, // MEEM
    {u'\u0646', u'\uFEE5', u'\uFEE6', u'\uFEE7', u'\uFEE8'}, // NOON
    {u'\u0647', u'\uFEE9', u'\uFEEA', u'\uFEEB', u'\uFEEC'}, // HEH
    {u'\u0648', u'\uFEED', u'\uFEEE', 0, 0},                 // WAW
    {u'\u0649', u'\uFEEF', u'\uFEF0', 0, 0},                 // ALEF MAKSURA
    {u'\u064A', u'\uFEF1', u'\uFEF2', u'\uFEF3', u'\uFEF4'}, // YEH
};

// Null means that the character has no forms and must be kept as it is.
const LetterForms* FormsOf(char16_t letter)
{
    for (const LetterForms& f : c_Forms)
        if (f.letter == letter) return &f;
    return nullptr;
}

// The runtime's white space for one UTF-16 unit.
bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decimal digits of any script (the BMP's Nd ranges, each ten codes long).
bool IsDecimalDigit(char16_t c)
{
    static constexpr char16_t c_Zeros[] = {
        0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
        0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
        0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};
    for (const char16_t zero : c_Zeros)
        if (c >= zero && c < zero + 10) return true;
    return false;
}

// Digits of other scripts count too, so ReverseLatinCharsInArabicString also restores numbers
// written with Arabic-Indic digits. An accented letter is not covered and ends a run.
bool IsLatinLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDecimalDigit(c);
}

char16_t Mirrored(char16_t c)
{
    // Partners must stay side by side, each pair starting at an even position: "]" is at 5, and 5
    // with its lowest bit flipped is 4, "[".
    static constexpr std::u16string_view c_Brackets = u"()<>[]{}";
    const size_t at = c_Brackets.find(c);
    // Each bracket's partner sits next to it: flip the lowest bit of the position.
    return at == std::u16string_view::npos ? c : c_Brackets[at ^ 1u];
}

// Keeps empty parts: n separators give n + 1 parts, "a  b" split at the blank gives "a", "" and
// "b", and an empty text gives one empty part. The parts are views, so the text must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (true)
    {
        const size_t at = text.find(separator, start);
        if (at == std::u16string_view::npos)
        {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

// A plain range test that also takes in the scripts coded between Arabic and U+1CFF. The
// presentation forms from U+FE80 on lie outside it.
bool Localization::IsArabic(char16_t c)
{
    return c >= 0x0600 && c <= 0x1CFF;
}

// One such character is enough for the whole text to be treated as right-to-left; an empty text is
// not.
bool Localization::IsArabic(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsArabic(c); });
}

// The vowel marks that are drawn over or under a letter. They do not interrupt the joining of
// letters and are moved to the two mark layers.
bool Localization::IsDiacritic(char16_t c)
{
    return (c >= 0x064B && c <= 0x0652) || c == 0x0670;
}

// Means "does not join a neighbour" rather than punctuation alone: Latin letters, blanks and line
// feeds count as well, because everything outside U+0600 to U+0683 does, plus the Arabic comma,
// semicolon and question mark inside it.
bool Localization::IsPunctuation(char16_t c)
{
    return c < 0x0600 || c > 0x0683 || c == 0x060C || c == 0x061B || c == 0x061F;
}

// Letters that join the one before but not the one after, so the next letter has to start a new
// shape. HAMZA is not in the list; CheckCharPosition handles it by its shaped form.
bool Localization::IsLastChar(char16_t c)
{
    static constexpr std::u16string_view c_LastChars =
        u"\u0622\u0623\u0624\u0625\u0627\u0629\u062F\u0630\u0631\u0632\u0648"
        u"\u0649\uFE86\uFE88\uFE8E\uFE94\uFEAA\uFEAC\uFEAE\uFEB0\uFEEE\uFEF0";
    return c_LastChars.find(c) != std::u16string_view::npos;
}

void Localization::TransformArabicStrings()
{
    for (auto& entry : m_LocalizedTexts)
    {
        // Arabic-range text is never plain ASCII: most texts skip the conversion.
        if (Engine::Text::IsAscii(entry.second)) continue;
        const std::u16string text = Engine::Text::Utf8ToUtf16(entry.second);
        // Only the letter layer is stored, so table texts lose their vowel marks. The assignment
        // changes the values and not the keys, which keeps the iteration valid.
        if (IsArabic(text)) entry.second = Engine::Text::Utf16ToUtf8(TransformArabicString(text, false)[0]);
    }
}

// Returns the shaped letters, the first marks and the second marks, in display order. A text
// without characters of the range comes back as it is, with both mark layers empty.
std::array<std::u16string, 3> Localization::TransformArabicString(std::u16string_view text, bool addToCharset)
{
    if (!IsArabic(text)) return {std::u16string(text), std::u16string(), std::u16string()};
    std::array<std::u16string, 3> parts = CheckCharPosition(text);
    // Reversal has to follow the shaping, which looks at neighbours in reading order. Reversing
    // all characters also turns the line order round, and ReverseStringLines puts that right:
    // "ab\ncd" becomes "dc\nba" and then "ba\ndc". The mark layers get the same treatment as the
    // letters so that they stay matched.
    for (std::u16string& part : parts)
        part = ReverseStringLines(ReverseStringCharacters(part));
    if (addToCharset && Engine::Application::IsEditor())
    {
        const Engine::Ptr<Localization> instance = Instance();
        for (const std::u16string& part : parts)
            for (const char16_t c : part)
                instance->AddCharToCharset(c);
    }
    return parts;
}

// Scans the text in reading order and chooses each letter's form from its nearest neighbours that
// are not marks. Marks leave the letter text: BEH, SHADDA, FATHA give one letter, SHADDA in the
// first layer and FATHA in the second.
std::array<std::u16string, 3> Localization::CheckCharPosition(std::u16string_view t)
{
    std::u16string shaped;
    std::u16string marks1;
    std::u16string marks2;
    const size_t n = t.size();
    // The ALEF already drawn into a LAM-ALEF ligature; it adds nothing when the scan reaches it.
    size_t consumed = std::u16string_view::npos;
    auto markAt = [&](size_t k) { return k < n && IsDiacritic(t[k]); };
    for (size_t i = 0; i < n;)
    {
        const char16_t c = t[i];
        if (i == consumed)
        {
            ++i;
            continue;
        }
        // The mark of the letter just written fills that letter's place in both layers, with
        // c_NoMark in the second when no other mark follows.
        if (IsDiacritic(c))
        {
            marks1 += c;
            if (markAt(i + 1))
            {
                marks2 += t[i + 1];
                i += 2;
            }
            else
            {
                marks2 += c_NoMark;
                ++i;
            }
            continue;
        }

        // Position of the next character that is not a mark; the marks between belong to the
        // current letter and do not affect joining.
        size_t next = i + 1;
        while (next < n && IsDiacritic(t[next]))
            ++next;
        const bool hasNext = next < n;
        // The character behind the next one, again without marks, or 0 at the end. It matters for
        // LAM-ALEF, where the next character becomes part of the ligature.
        char16_t after = 0;
        if (hasNext)
        {
            size_t k = next + 1;
            while (k < n && IsDiacritic(t[k]))
                ++k;
            if (k < n) after = t[k];
        }
        bool hasPrevious = false;
        char16_t previous = 0;
        // Reads the original text and not the shaped one, so the letter before is seen in its base
        // code.
        for (size_t k = i; k-- > 0;)
            if (!IsDiacritic(t[k]))
            {
                hasPrevious = true;
                previous = t[k];
                break;
            }

        const bool joinsNext = hasNext && !IsPunctuation(t[next]);
        // The letter before must be one that joins onward. The test on the last shaped character
        // stops joining after an isolated HAMZA.
        const bool joinsPrevious = hasPrevious && !IsPunctuation(previous) && !IsLastChar(previous) &&
                                   !(!shaped.empty() && shaped.back() == c_HamzaIsolated);
        // A letter without a mark takes its place in both layers here; one with a mark leaves that
        // to the mark branch on the next turn, otherwise it would be counted twice.
        if (!markAt(i + 1))
        {
            marks1 += c_NoMark;
            marks2 += c_NoMark;
        }

        if (c == u'\u0644' && hasNext)
        {
            // LAM with ALEF MADDA, ALEF HAMZA ABOVE, ALEF HAMZA BELOW, ALEF: the isolated ligature.
            static constexpr std::u16string_view c_Alefs = u"\u0622\u0623\u0625\u0627";
            static constexpr std::u16string_view c_Ligatures = u"\uFEF5\uFEF7\uFEF9\uFEFB";
            // Both lists have the same order, so the position of the ALEF picks its ligature:
            // plain ALEF is at 3 and gives U+FEFB.
            const size_t alef = c_Alefs.find(t[next]);
            const char16_t ligature = alef == std::u16string_view::npos ? 0 : c_Ligatures[alef];
            if (ligature)
            {
                const bool isolated = after == 0 || after == u'\n' || after == u' ' || !hasPrevious ||
                                      previous == u'\n' || previous == u' ' || IsLastChar(previous) ||
                                      IsWhiteSpace(previous);
                shaped += LamAlef(ligature, isolated);
                // The ALEF is remembered and not jumped over because marks of the LAM may stand
                // between the two and still have to be read.
                consumed = next;
                // The LAM's own marks, if any, follow and stay with the ligature.
                ++i;
                continue;
            }
        }

        // Three BEH in a row come out as initial U+FE91, medial U+FE92 and final U+FE90. After an
        // ALEF, which does not join onward, a single BEH stays isolated.
        ECharSituation situation = ECharSituation::eIsolated;
        if (joinsNext && joinsPrevious)
            situation = ECharSituation::eMedial;
        else if (joinsNext)
            situation = ECharSituation::eInitial;
        else if (joinsPrevious)
            situation = ECharSituation::eFinal;
        shaped += GiveMyCharBack(c, situation);
        ++i;
    }
    return {std::move(shaped), std::move(marks1), std::move(marks2)};
}

// Turns a letter and its situation into the code to draw. An isolated letter keeps its base code,
// except HAMZA, which gets U+FE80. Characters without a row in c_Forms, such as Latin letters,
// digits and blanks, come back unchanged.
char16_t Localization::GiveMyCharBack(char16_t letter, ECharSituation situation)
{
    const bool joined = situation == ECharSituation::eMedial || situation == ECharSituation::eFinal;
    if (letter == u'\u0621') return joined ? letter : c_HamzaIsolated;
    const LetterForms* forms = FormsOf(letter);
    if (!forms) return letter;
    // ALEF after BEH is U+FE8E whether or not a letter follows, since such letters have no initial
    // or medial form; with nothing to join before, the base code stays.
    if (!forms->initial)
        // Joins only the previous letter.
        return joined ? forms->final : letter;
    switch (situation)
    {
    case ECharSituation::eInitial:
        return forms->initial;
    case ECharSituation::eMedial:
        return forms->medial;
    case ECharSituation::eFinal:
        return forms->final;
    default:
        return letter;
    }
}

// The joined form of each ligature is coded right after its isolated one: U+FEFB becomes U+FEFC.
char16_t Localization::LamAlef(char16_t ligature, bool isolated)
{
    return isolated ? ligature : static_cast<char16_t>(ligature + 1);
}

// Reverses the whole text, line feeds included, so the lines also come out in reverse order;
// TransformArabicString corrects that with ReverseStringLines.
std::u16string Localization::ReverseStringCharacters(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = text.size(); i-- > 0;)
    {
        const char16_t c = text[i];
        // Reversed unit by unit a pair would turn into two lone surrogates.
        if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
        {
            out += text[i - 1];
            out += c;
            // The high half was written together with the low one; this extra step keeps it from
            // being written again.
            --i;
        }
        else
            out += c;
    }
    return out;
}

// Puts the lines in reverse order and leaves the characters inside them alone. Line feeds go
// between lines, so the length stays the same, and a text that ends with a break then begins with
// one.
std::u16string Localization::ReverseStringLines(std::u16string_view text)
{
    const std::vector<std::u16string_view> lines = Split(text, u'\n');
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = lines.size(); i-- > 0;)
    {
        out += lines[i];
        if (i > 0) out += u'\n';
    }
    return out;
}

// Fills lines word by word until the width, as a share of the screen, or the length reaches its
// limit. It expects display order, as TransformArabicString gives it. Words are not split, so one
// that is too wide still gets a line of its own. Each word keeps a trailing blank, which is part
// of the measured text.
std::vector<std::u16string> Localization::FormatArabicString(std::u16string_view text, const TextWidthDlg& style,
                                                             float widthShare, int maxChar)
{
    const bool rightToLeft = IsArabic(text);
    const float screenWidth = static_cast<float>(Engine::Screen::Width());
    // style returns a width in the unit of the screen width; its quotient is compared with this
    // share, already reduced by the margin.
    const float limit = widthShare - CalcSizeMargin();
    std::vector<std::u16string> result;
    for (const std::u16string_view line : Split(text, u'\n'))
    {
        std::vector<std::u16string> closed;
        std::u16string current;
        // Repeated blanks give empty words that each add one blank, so the spacing survives the
        // wrapping.
        for (const std::u16string_view word : Split(line, u' '))
        {
            std::u16string candidate = current;
            candidate += word;
            candidate += u' ';
            const bool tooWide = style(candidate) / screenWidth >= limit;
            // Zero or less switches this limit off. Reaching the limit already closes the line:
            // with maxChar 8, "one two " has 8 units, so "one " is closed and "two " opens the
            // next line.
            const bool tooLong = maxChar > 0 && candidate.size() >= static_cast<size_t>(maxChar);
            if (tooWide || tooLong)
            {
                closed.push_back(std::move(current));
                current = std::u16string(word) + u' ';
            }
            else
                current = std::move(candidate);
        }
        // Also run for an empty source line, which keeps blank lines in the result.
        closed.push_back(std::move(current));
        // In display order the end of a sentence stands on the left and is wrapped first, so the
        // lines of this source line are turned round to put its beginning on top. Source lines
        // keep their own order.
        if (rightToLeft) std::reverse(closed.begin(), closed.end());
        for (std::u16string& l : closed)
            result.push_back(std::move(l));
    }
    return result;
}

// Wraps first and then repairs Latin words and numbers, so the widths are measured on the text
// before that repair.
std::u16string Localization::FormatArabicStringAsOneString(std::u16string_view text, const TextWidthDlg& style,
                                                           float widthShare, int maxChar)
{
    std::u16string joined;
    const std::vector<std::u16string> lines = FormatArabicString(text, style, widthShare, maxChar);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i) joined += u'\n';
        joined += lines[i];
    }
    return ReverseLatinCharsInArabicString(joined);
}

// Undoes the reversal for runs of Latin letters and digits and mirrors brackets. "HP (12)" arrives
// reversed as ")21( PH" and leaves as "(12) HP": each run reads correctly again while the order of
// the runs stays right-to-left. In a language other than Arabic the text is returned unchanged.
std::u16string Localization::ReverseLatinCharsInArabicString(std::u16string_view text)
{
    if (GetLanguage() != "Arabic") return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    size_t runStart = 0;
    size_t runLength = 0;
    // Writes the pending run backwards and resets it; with no run pending it adds nothing.
    auto flush = [&]
    {
        for (size_t k = runStart + runLength; k-- > runStart;)
            out += text[k];
        runLength = 0;
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsLatinLetterOrDigit(text[i]))
        {
            if (runLength == 0) runStart = i;
            ++runLength;
            continue;
        }
        // The run has to be written before the character that ended it, or the two would change
        // places.
        flush();
        out += Mirrored(text[i]);
    }
    // Writes a run that reaches the end of the text, which no following character has closed.
    flush();
    return out;
}

} // namespace QBTools
