/*
 * Parses the sheet data into JSON, matches each top-level member to a requested sheet, and builds
 * the rows through the type registry. A cell is first turned into text and then converted to the
 * field's type, so the converter works on text whatever JSON type the cell had. Unreadable or
 * non-object data ends the whole read with nothing, while a bad member, row or cell costs a
 * console warning and the read goes on.
 */
#include "framework/data/sheets/TBLSerializerDefaultLit.h"

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/io/JsonDepth.h"
#include "engine/runtime/Console.h"
#include "framework/data/sheets/TBLCells.h"
#include "framework/data/sheets/TBLConverterDefault.h"
#include "framework/data/sheets/TBLStringExt.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Lib::Tablora
{

using Json = nlohmann::ordered_json;

namespace
{
// Runs in the constructor's initialiser list, so _converter is set from the start and Deserialize
// can use it without a check.
std::shared_ptr<ITBLConverter> OrDefault(std::shared_ptr<ITBLConverter> converter, std::string_view serializerName)
{
    if (converter) return converter;
    Engine::Console::Log("[" + std::string(serializerName) + "] Creating default converter 'TBLConverterDefault' ...");
    return std::make_shared<TBLConverterDefault>();
}

// The text of a scalar cell: strings as they are, numbers and booleans as the reader writes them, null as nothing.
bool ScalarText(const Json& cell, std::string& text)
{
    // Strings and null must be taken before is_primitive, which covers them too: dump would put
    // quotes around a string and write null as a word.
    if (cell.is_string())
        text = cell.get_ref<const std::string&>();
    else if (cell.is_null())
        text.clear();
    else if (cell.is_primitive())
        text = cell.dump();
    else
        return false;
    return true;
}

// A cell's text. An array of scalars reads as its elements joined by ","; anything deeper is not a cell.
bool CellText(const Json& cell, std::string& text)
{
    // [1,2,3] becomes "1,2,3", the form a list or array member is split from. A null element
    // leaves an empty part, and an empty array gives empty text, like a blank cell.
    if (!cell.is_array()) return ScalarText(cell, text);
    text.clear();
    std::string part;
    bool first = true;
    for (const Json& element : cell)
    {
        if (!ScalarText(element, part)) return false;
        if (!first) text += ',';
        text += part;
        first = false;
    }
    return true;
}

// Tells the warnings where a cell is. The views borrow the serializer's name and the loop's sheet
// string, so it must not outlive the row being read.
struct RowContext
{
    std::string_view serializer;
    std::string_view sheet;
    size_t position;
};

std::string Where(const RowContext& at, const Engine::FieldInfo& field)
{
    return "'" + Engine::Text::Excerpt(at.sheet) + "' row " +
           Engine::Number::ToString(static_cast<int64_t>(at.position)) + " column '" + field.name + "'";
}

// A new row of `type` filled from `element`; `key` becomes its id when it has one.
Engine::Ptr<QBTools::BaseTBL> Process(const Json& element, const Engine::TypeInfo& type, const ITBLConverter& converter,
                                      const RowContext& at, std::string& key)
{
    // The cast gives null when the class does not derive from BaseTBL; the caller then gives up on
    // the sheet.
    auto row = std::dynamic_pointer_cast<QBTools::BaseTBL>(type.Create());
    if (!row) return nullptr;
    std::string text;
    for (const Engine::FieldInfo* field : type.AllFields())
    {
        const auto cell = element.find(field->name);
        if (cell == element.end()) continue;
        if (!CellText(*cell, text))
        {
            Engine::Console::LogWarning("[" + std::string(at.serializer) + "] Process : " + Where(at, *field) +
                                        " holds an object, not a cell");
            // CellText may have stopped part way through an array, so its partial text is dropped
            // and the field is read as an empty cell.
            text.clear();
        }
        bool wellFormed = true;
        const std::optional<Engine::Value> value = converter.Convert(text, field->type, wellFormed);
        if (!wellFormed)
            Engine::Console::LogWarning("[" + std::string(at.serializer) + "] Process : Cannot read '" +
                                        Engine::Text::Excerpt(text) + "' as " + field->type.Describe() + " in " +
                                        Where(at, *field));
        if (!field->set(*row, value ? *value : TBLCells::ZeroValue(field->type)))
            Engine::Console::LogWarning("[" + std::string(at.serializer) + "] Process : Cannot store " +
                                        Where(at, *field));
        // The id replaces the position as key: the row at position 4 with id 1001 is stored under
        // "1001". For an empty id the converter decides, as nothing keeps the position while a
        // zero value becomes the key.
        if (value && !value->IsNone() && Engine::Text::EqualsIgnoreCase(field->name, "id")) key = value->ToString();
    }
    return Engine::Ptr<QBTools::BaseTBL>(std::move(row));
}
} // namespace

TBLSerializerDefaultLit::TBLSerializerDefaultLit(std::shared_ptr<ITBLConverter> converter)
    : TBLSerializerDefaultLit(std::move(converter), "TBLSerializerDefaultLit")
{
}

TBLSerializerDefaultLit::TBLSerializerDefaultLit(std::shared_ptr<ITBLConverter> converter, std::string_view name)
    : _converter(OrDefault(std::move(converter), name)), _name(name)
{
}

std::string TBLSerializerDefaultLit::SheetNameOf(std::string_view memberName) const
{
    return TBLStringExt::GetCleanSheetName(memberName);
}

std::optional<TBLData> TBLSerializerDefaultLit::Deserialize(const std::vector<SheetSerializeDesc>& sheets,
                                                            std::string_view json) const
{
    Json document;
    Engine::JsonDepth::Refusal refusal;
    if (!Engine::JsonDepth::Parse(json, document, refusal))
    {
        Engine::Console::LogError("[" + _name + "] Deserialize : Cannot read the sheet data - " + refusal.Describe());
        return std::nullopt;
    }
    if (!document.is_object())
    {
        Engine::Console::LogError("[" + _name + "] Deserialize : The sheet data is not a JSON object");
        return std::nullopt;
    }

    TBLData data;
    for (const auto& [member, rows] : document.items())
    {
        const std::string sheet = SheetNameOf(member);
        const auto desc = std::find_if(sheets.begin(), sheets.end(),
                                       [&sheet](const SheetSerializeDesc& d) { return d.SheetName == sheet; });
        if (desc == sheets.end() || !desc->TargetType) continue;
        if (!rows.is_array())
        {
            Engine::Console::LogWarning("[" + _name + "] Deserialize : '" + Engine::Text::Excerpt(member) +
                                        "' is not an array of rows");
            continue;
        }
        // Made before the rows are read, so an empty array still gives the sheet an entry. Members
        // that reduce to the same sheet name add their rows to the same entry.
        TBLSheetRows& sheetRows = data[sheet];
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const RowContext at{_name, sheet, i};
            if (!rows[i].is_object())
            {
                Engine::Console::LogWarning("[" + _name + "] Deserialize : '" + Engine::Text::Excerpt(member) +
                                            "' row " + Engine::Number::ToString(static_cast<int64_t>(i)) +
                                            " is not an object");
                continue;
            }
            // Skipped elements count too: if element 1 is not an object, its neighbours start with
            // the keys "0" and "2".
            std::string key = Engine::Number::ToString(static_cast<int64_t>(i));
            Engine::Ptr<QBTools::BaseTBL> row = Process(rows[i], *desc->TargetType, *_converter, at, key);
            if (!row)
            {
                Engine::Console::LogError("[" + _name + "] Deserialize : Cannot create a row of '" +
                                          desc->TargetType->fullName + "' for '" + sheet + "'");
                // Later rows would need the same class, so this sheet stops here; the other sheets
                // are still read.
                break;
            }
            sheetRows.Add(std::move(key), std::move(row));
        }
    }
    return data;
}

} // namespace Lib::Tablora
