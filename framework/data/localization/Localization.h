#pragma once
// Localization: the texts of one language by text id, and every text request of the system.
//
// A language's texts come from the XML text resource "Localization/<language>" ("Localization/English" when that
// one is missing). Every element "Text" is one entry: its first attribute is the id, its second the text, whatever
// the attributes are called. Each text is cleaned when it is read (typographic characters, "\n" and "\t" escapes,
// the section sign as a line break, no-break spaces around punctuation, trimming) and then put into display order
// when it holds right-to-left characters. After every successful load OnLoadLanguage() is raised.
//
// A table that cannot be read (malformed XML, unknown entities, not UTF-8, empty) is refused as a whole: the load
// answers false, logs why under "Error", and the texts loaded before stay in use.
//
// Everything is reached through static operations; the single instance is made on first use and then loads the
// device's language. Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBObject.h"

#include <array>
#include <concepts>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QBTools
{

class Localization : public QBObject
{
public:
    // What a request for an unknown id or an empty text answers.
    QB_NESTED_ENUM(EMissingTextBehaviour, int, KeepEmpty = 0, DisplayKey = 1, DefaultString = 2)
    // The position of a letter within its joined group.
    QB_NESTED_ENUM(ECharSituation, int, eIsolated = 0, eInitial = 1, eMedial = 2, eFinal = 3)

    using OnLoadLanguageDlg = Engine::Delegate<void()>;
    // Attribute names and values of one element, in document order, references resolved.
    using XmlAttributes = std::vector<std::pair<std::string, std::string>>;
    // The pixel width of a text in a text style (right-to-left line wrapping).
    using TextWidthDlg = Engine::Delegate<float(std::u16string_view)>;

    // Use the static operations; the instance is made by Instance().
    Localization();

    // The single instance, made (and its first language loaded) on first use.
    static Engine::Ptr<Localization> Instance();

    // ---- settings
    // Raised after every successful load, once the texts and the language name are in place. Listeners run in the
    // order they were added and may read texts at once.
    static Engine::Event<>& OnLoadLanguage();
    // Collapse runs of blanks while a table is read (later loads only).
    static bool CleanMultiWhiteSpace();
    static void SetCleanMultiWhiteSpace(bool clean);
    // Contains(id) logs unknown ids.
    static bool LogCheckValidity();
    static void SetLogCheckValidity(bool log);
    static EMissingTextBehaviour MissingCase();
    static void SetMissingCase(EMissingTextBehaviour missingCase);
    // Answers under DefaultString, "{0}" standing for the id: "Missing TextId ({0})" for an unknown id,
    // "Missing Translation ({0})" for a known id with an empty text.
    static const std::string& MissingKeyString();
    static void SetMissingKeyString(std::string format);
    static const std::string& MissingValueString();
    static void SetMissingValueString(std::string format);

    // ---- loading
    // Loads the language's table, English when it has none. False (previous texts kept) when nothing was loaded.
    static bool LoadLanguage(std::string_view language);
    // The language named after the system-language value (a value without a name: its decimal digits).
    static bool LoadLanguage(Engine::SystemLanguage language);
    // The load itself; without `fallback` a missing table answers false and changes nothing.
    bool LoadLanguage(std::string_view language, bool fallback);
    // The name recorded by the last successful load (the device's language before any).
    static std::string GetLanguage();
    // GetLanguage() as a system-language value; Unknown when it names none.
    static Engine::SystemLanguage GetLanguageAsSystemLanguage();

    // ---- lookups
    // The text of `textId` under the missing-text rule; true when the id is known.
    static bool GetLocalizedText(std::string_view textId, std::string& localizedText);
    static std::string GetLocalizedText(std::string_view textId);
    // The stored text of the value's text form when Contains(text, true) holds, else empty (no missing-text rule).
    template <class V>
    requires std::same_as<std::remove_cvref_t<V>, Engine::Value>
    static std::string GetLocalizedText(V&& textId) { return StoredText(textId.ToString()); }
    // The id is known; otherwise, with `log` and LogCheckValidity(), "Unknown text ID : " + id under "Error".
    static bool Contains(std::string_view textId, bool log = true);

    // ---- charset (the characters the texts use, for building font character sets)
    static const std::set<char16_t>& Chartable();
    static void UpdateCharset();
    // Editor only: every character of the texts, or every character, into the charset.
    static void PushToCharset(const std::vector<std::string>& texts);
    static void PushToCharset(const std::vector<char16_t>& chars);
    // Codes 1 to 255, then the characters of every language that loads, from Afrikaans to Hindi. NOTE: each
    // language found replaces the loaded one, so the last found stays loaded.
    void CreateCustomCharset();
    void CreateNumbersCharset();
    void ExtractCharsetFromString(std::string_view text);
    void ExtractCharsetFromLocalizedTexts();
    // U+0000 is never added.
    void AddCharToCharset(char16_t c);
    // One "chars=" line per run of consecutive codes of an ascending list: "chars=65-67", "chars=70".
    std::vector<std::string> CreateCharsFromCharset(const std::vector<char16_t>& chars) const;

    // ---- the XML walk's callbacks, in document order; only OnStartElement reads anything
    void OnStartParsing() {}
    void OnEndParsing() {}
    void OnStartElement(std::string_view name, const XmlAttributes& attributes);
    void OnEndElement(std::string_view name) { (void)name; }
    void OnProcessingInstruction(std::string_view name, std::string_view text)
    {
        (void)name;
        (void)text;
    }
    void OnChars(std::string_view text) { (void)text; }
    void OnIgnorableWhitespace(std::string_view text) { (void)text; }

    // ---- clean-up steps, each in place over UTF-16 units, scanning from the last to the first
    // "\t" to a tab, U+2013 to '-', U+2019 to '\'', U+201C/U+201D to '"', U+2026 to "..."; then, with
    // CleanMultiWhiteSpace(), runs of blanks to one blank.
    static void CleanSpecialChars(std::u16string& chars);
    // "\n" and U+00A7 to a line break, without the blanks around it.
    static void ForceEndLine(std::u16string& chars);
    // The blank before ! $ ? : ; £ € » and after - « becomes U+00A0.
    static void ReplaceNonBreakableSpaces(std::u16string& chars);
    // Line breaks, tabs and blanks off both ends.
    static std::string Trim(std::string_view text);
    // Remove the run of blanks from `index` rightwards / leftwards; answer how many went.
    static int RemoveRightWhiteSpace(int index, std::u16string& chars);
    static int RemoveLeftWhiteSpace(int index, std::u16string& chars);

    // ---- right-to-left shaping (UTF-16 units)
    // U+0600 to U+1CFF.
    static bool IsArabic(char16_t c);
    static bool IsArabic(std::u16string_view text);
    // Vowel marks: U+064B to U+0652 and U+0670.
    static bool IsDiacritic(char16_t c);
    // Ends a joined group: outside U+0600 to U+0683, and U+060C, U+061B, U+061F.
    static bool IsPunctuation(char16_t c);
    // Letters that never join the following letter (and their final forms).
    static bool IsLastChar(char16_t c);
    // Share of the line width kept free when wrapping.
    static constexpr float CalcSizeMargin() { return 0.03f; }

    // Every loaded text holding an Arabic-range character becomes its shaped display form (marks dropped).
    void TransformArabicStrings();
    // The display-order letters and the two vowel layers; a text without Arabic-range characters gives itself
    // and two empty strings.
    static std::array<std::u16string, 3> TransformArabicString(std::u16string_view text, bool addToCharset);
    // Shaped letters and the two vowel layers in reading order ('⌂' where a letter carries no mark).
    static std::array<std::u16string, 3> CheckCharPosition(std::u16string_view text);
    // The presentation form of a letter in a situation.
    static char16_t GiveMyCharBack(char16_t letter, ECharSituation situation);
    // A LAM-ALEF ligature's isolated form (`ligature`) or its final form (the next code).
    static char16_t LamAlef(char16_t ligature, bool isolated);
    // The units in reverse order (a surrogate pair stays one character).
    static std::u16string ReverseStringCharacters(std::u16string_view text);
    // The lines in reverse order.
    static std::u16string ReverseStringLines(std::u16string_view text);
    // Wraps the text into lines of `widthShare` of the screen width (less CalcSizeMargin()) as measured by
    // `style`, or of fewer than `maxChar` characters when it is positive; right-to-left texts get each source
    // line's wrapped lines in reverse order.
    static std::vector<std::u16string> FormatArabicString(std::u16string_view text, const TextWidthDlg& style,
                                                          float widthShare, int maxChar);
    static std::u16string FormatArabicStringAsOneString(std::u16string_view text, const TextWidthDlg& style,
                                                        float widthShare, int maxChar);
    // With the language "Arabic" loaded: runs of Latin letters and digits reversed, brackets mirrored.
    static std::u16string ReverseLatinCharsInArabicString(std::u16string_view text);

    // Tests only: forget the instance and the settings.
    static void ResetForTests();

private:
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using TextTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

    static std::string StoredText(const std::string& textId);
    // Reads the resource text into the table; false (table untouched) when it is not a readable table.
    bool ParseTable(std::string_view resourcePath, const std::string& text);

    TextTable m_LocalizedTexts;
    std::string m_Language = "English";
    std::set<char16_t> m_CharTable;
};

} // namespace QBTools
