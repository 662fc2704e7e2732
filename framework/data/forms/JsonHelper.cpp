/*
 * Indents JSON text in one pass without parsing it, keeping just the bracket depth and whether the
 * current character is inside a string, so malformed text is laid out as well and never refused.
 */
#include "framework/data/forms/JsonHelper.h"

namespace Lib::Tablora
{

namespace
{
void NewLine(std::string& out, int depth)
{
    out += '\n';
    for (int i = 0; i < depth; ++i)
        out += JsonHelper::INDENT_STRING;
}
} // namespace

std::string JsonHelper::FormatJson(std::string_view json)
{
    std::string out;
    out.reserve(json.size() + json.size() / 2);
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        switch (c)
        {
        case '{':
        case '[':
            out += c;
            // The depth is raised first, so the new line already has the indent of the contents;
            // {} therefore becomes '{', a line of one indent, and '}'.
            if (!inString) NewLine(out, ++depth);
            break;
        case '}':
        case ']':
            // Unbalanced closers never indent below the margin.
            if (!inString) NewLine(out, depth = depth > 0 ? depth - 1 : 0);
            out += c;
            break;
        case ',':
            out += c;
            if (!inString) NewLine(out, depth);
            break;
        case ':':
            out += c;
            if (!inString) out += ' ';
            break;
        case '"':
        {
            out += c;
            size_t backslashes = 0;
            // Looks back over the backslashes right before the quote: one, as in \", escapes it,
            // while two, as in \\", are an escaped backslash and the quote ends the string.
            for (size_t j = i; j > 0 && json[j - 1] == '\\'; --j)
                ++backslashes;
            if (backslashes % 2 == 0) inString = !inString;
            break;
        }
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace Lib::Tablora
