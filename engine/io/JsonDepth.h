#pragma once
// JSON text read into an nlohmann document with a cap on nesting. The readers of outside data (scene and template
// files, the sheet data) walk their documents recursively; a document nested deeper than the cap is refused while it
// is parsed, with the JSON path of the first value too deep, before anything walks it. One pass, linear in the text.
//
//   Engine::JsonDepth::Refusal refusal;
//   nlohmann::json document;
//   if (!Engine::JsonDepth::Parse(text, document, refusal)) Report(refusal.Describe());

#include "engine/base/Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine::JsonDepth
{

// Arrays and objects nested inside each other, the outermost one counting 1; the binary forms' cap too.
constexpr int c_MaxDepth = 256;

// Why a text was refused.
struct Refusal
{
    std::string what; // the parser's message, or "nested deeper than N levels"
    std::string path; // for a value too deep: its JSON path ("/0/children/3"), keys cut short
    size_t byte = 0;  // for bad JSON: the byte offset the parser stopped at
    bool tooDeep = false;

    // "at /0/children/3: nested deeper than 256 levels" or "at byte 12: <message>".
    std::string Describe() const
    {
        return tooDeep ? "at " + path + ": " + what : "at byte " + std::to_string(byte) + ": " + what;
    }
};

namespace detail
{

// nlohmann's own document builder, with the nesting counted on the way.
template <class Json>
class LimitedSax
{
public:
    LimitedSax(Json& root, int maxDepth) : m_Dom(root, true), m_MaxDepth(maxDepth) {}

    bool null() { return Element() && m_Dom.null(); }
    bool boolean(bool v) { return Element() && m_Dom.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return Element() && m_Dom.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return Element() && m_Dom.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t& s)
    {
        return Element() && m_Dom.number_float(v, s);
    }
    bool string(typename Json::string_t& v) { return Element() && m_Dom.string(v); }
    bool binary(typename Json::binary_t& v) { return Element() && m_Dom.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && m_Dom.start_object(n); }
    bool key(typename Json::string_t& k)
    {
        m_Levels.back().key = Text::Excerpt(k, 40);
        return m_Dom.key(k);
    }
    bool end_object()
    {
        m_Levels.pop_back();
        return m_Dom.end_object();
    }
    bool start_array(std::size_t n) { return Open(true) && m_Dom.start_array(n); }
    bool end_array()
    {
        m_Levels.pop_back();
        return m_Dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e)
    {
        return m_Dom.parse_error(position, token, e);
    }

    bool TooDeep() const { return m_TooDeep; }
    const std::string& Path() const { return m_Path; }

private:
    struct Level
    {
        bool array = false;
        size_t index = 0;
        size_t count = 0;
        std::string key;
    };

    // A value starts: in an array it takes the next index.
    bool Element()
    {
        if (!m_Levels.empty() && m_Levels.back().array) m_Levels.back().index = m_Levels.back().count++;
        return true;
    }

    bool Open(bool array)
    {
        Element();
        if (static_cast<int>(m_Levels.size()) >= m_MaxDepth)
        {
            m_TooDeep = true;
            for (const Level& level : m_Levels)
            {
                m_Path += '/';
                if (level.array)
                    m_Path += std::to_string(level.index);
                else
                    for (const char c : level.key)
                        m_Path += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
            return false;
        }
        m_Levels.push_back(Level{array, 0, 0, {}});
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_Dom;
    int m_MaxDepth;
    std::vector<Level> m_Levels;
    bool m_TooDeep = false;
    std::string m_Path;
};

} // namespace detail

// Parses `text` into `out`; false with `refusal` set for text that is not one JSON value (the parser's message, cut
// short, and its byte) or that nests deeper than `maxDepth` levels.
template <class Json>
bool Parse(std::string_view text, Json& out, Refusal& refusal, int maxDepth = c_MaxDepth)
{
    Json document;
    detail::LimitedSax<Json> sax(document, maxDepth);
    try
    {
        if (!Json::sax_parse(text, &sax))
        {
            refusal.tooDeep = sax.TooDeep();
            refusal.path = sax.Path();
            refusal.what = refusal.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "bad JSON";
            return false;
        }
    }
    catch (const typename Json::parse_error& e)
    {
        refusal.byte = e.byte;
        refusal.what = "bad JSON: " + Text::Excerpt(e.what(), 160);
        return false;
    }
    catch (const typename Json::exception& e) // a number beyond the double range, among others
    {
        refusal.what = "bad JSON: " + Text::Excerpt(e.what(), 160);
        return false;
    }
    out = std::move(document);
    return true;
}

} // namespace Engine::JsonDepth
