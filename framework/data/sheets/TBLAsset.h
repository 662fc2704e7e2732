#pragma once
// TBLAsset: the sheet-data asset that ships with the game (resource "Tablora/TBL", a .json file), the JSON in use, the
// rows read from it, the cache under the persistent data folder and the pull from the web endpoint.
//
// The asset file is one JSON object (members not listed are ignored, a missing member keeps its default):
//   {
//     "_serverURL": "https://example.org/sheets/",      base address of the web endpoint
//     "_spreadsheetId": "1AbC...",                      id of the spreadsheet on the service
//     "_sheets": [                                      the sheets to request and read, in order
//       { "_sheetName": "Camera", "_targetClass": "VUDaza.CameraTBL", "_majorDimension": "Rows" }
//     ],
//     "_versionId": "2024-05-01",                       version id of the shipped tables
//     "_cachedJsonData": { "Camera": [ { "KeyboardPanSpeed": 2.5 } ] }
//   }
// `_majorDimension` is "Rows" or "Columns" (or 0 / 1; default Rows). `_cachedJsonData` holds the shipped tuning tables,
// either as the JSON object itself (written out in document order) or as a string of JSON text.
//
// The tuning tables (shipped, cached and pulled alike) are one object whose members are named after a sheet,
// optionally followed by "!" and a cell range, each an array of row objects whose members are named after the row
// class's members: { "LevelDesign!A1:M13": [ { "Map": "Basilique", "UnlockCharacterCount": "10" }, ... ] }.
// Cells are read from their text: strings as they are, numbers and booleans from their JSON text, an array of cells
// as its elements' texts joined by ",". Members naming a sheet that is not in `_sheets` are ignored; two members
// naming the same sheet add their rows to it.
//
// The cache lives in "/TBL" under the persistent data folder: "TBL.bin" (the JSON in use, UTF-16LE without
// byte-order mark) and "Version.bin" (the version id of the shipped tables that last seeded it, ASCII). A first start
// seeds it with the shipped tables; later starts with the same version id read it; a build with another version id
// reseeds it. A successful pull rewrites "TBL.bin" with the indented reply and leaves "Version.bin" alone. Consoles
// have no cache. Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Ptr.h"
#include "engine/resources/ResourceFile.h"
#include "engine/runtime/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "framework/data/sheets/BaseTBL.h"
#include "framework/data/sheets/ITBLSerializer.h"
#include "framework/data/sheets/TBLSheetDesc.h"
#include "framework/data/sheets/TBLSheetRows.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Lib::Tablora
{

class TBLAsset : public Engine::Object
{
public:
    // Runs once a pull ends, with its success.
    using PullCompleteDlg = Engine::Delegate<void(bool success)>;

    static constexpr std::string_view c_VersionId = "Version.bin";
    static constexpr std::string_view c_SaveName = "TBL.bin";

    TBLAsset() = default;

    // Asset data.
    const std::string& ServerURL() const { return _serverURL; }
    void SetServerURL(std::string url) { _serverURL = std::move(url); }
    const std::string& SpreadsheetId() const { return _spreadsheetId; }
    void SetSpreadsheetId(std::string id) { _spreadsheetId = std::move(id); }
    const std::vector<TBLSheetDesc>& Sheets() const { return _sheets; }
    void SetSheets(std::vector<TBLSheetDesc> sheets) { _sheets = std::move(sheets); }
    const std::string& VersionId() const { return _versionId; }
    void SetVersionId(std::string versionId) { _versionId = std::move(versionId); }
    // The shipped tables (replaced by the indented reply of a pull made with the cache flag).
    const std::string& CachedJsonData() const { return _cachedJsonData; }
    void SetCachedJsonData(std::string json) { _cachedJsonData = std::move(json); }
    // The JSON in use: the shipped tables, the cache or the last pulled reply.
    const std::string& SavedJsonData() const { return _savedJsonData; }

    // Stores the component that runs asynchronous pulls (null: pulls block until they end) and the serializer (null:
    // the default one, logged), chooses the JSON in use and reads it. True when rows were read.
    bool Init(const Engine::Ptr<Engine::Behaviour>& parent, std::shared_ptr<ITBLSerializer> serializer);
    // Replaces every row by those read from `json`. False, rows unchanged, for an empty text, a text the reader
    // refuses (logged) or without a serializer (logged). Rows handed out before stay valid objects.
    bool DeserializeData(std::string_view json);
    // True once some rows were read.
    bool HasData() const { return _hasData; }
    const TBLData& CachedData() const { return _cachedData; }

    // Pulls every listed sheet from the web endpoint and reads the reply (the cache flag off, reading on); the answer
    // is the fetch's. A reply that fails, is not JSON or holds none of the listed sheets is a failed pull: rows,
    // cache and shipped tables stay as they were and `callback` gets false. A reply is taken sheet by sheet: each
    // sheet it holds (with at least one valid row) replaces that sheet, every other sheet keeps the one in use.
    bool PullData(PullCompleteDlg callback);
    // With `cache`, a good reply also replaces the shipped tables (indented); with `deserialize`, it replaces the rows
    // and is written to "TBL.bin" (indented).
    bool PullData(bool cache, bool deserialize, PullCompleteDlg callback);
    // Sets the version id when `versionId` is not empty, then pulls with the cache flag on and reading off.
    bool PullDataAndCache(std::string_view versionId);
    // "Camera:Rows,LevelDesign:Rows": each listed sheet with its dimension, in order.
    std::string RequestData() const;

    // The sheet's rows in read order, each as a T (rows of another class are left out). Empty when nothing is loaded;
    // an unknown sheet also logs "[TBLAsset] GetSheet : Cannot to find '<sheet>' in cached data ...".
    template <class T>
    std::vector<Engine::Ptr<T>> GetSheet(std::string_view sheet) const;
    // Row number `index` of GetSheet<T>, or null when out of range.
    template <class T>
    Engine::Ptr<T> GetFromSheet(int index, std::string_view sheet) const;
    // The row under `rowKey` (its id, or its position as decimal digits), or null (an unknown sheet or key is logged).
    template <class T>
    Engine::Ptr<T> GetFromSheet(std::string_view rowKey, std::string_view sheet) const;

    // Cache steps.
    // Whether the shipped tables must (re)seed the cache: no on consoles; no, with the "Error" line "Failed to convert
    // save to JSON file", without a version id; yes without "Version.bin" or when it holds another id.
    bool NeedJsonSave() const;
    // Writes `text` to "TBL.bin" as UTF-16LE. Empty text logs "Failed to convert save to JSON file" under "Error".
    // Nothing in the authoring editor or on consoles. True when written.
    bool SaveData(std::string_view text) const;
    // Writes the version id to "Version.bin" as ASCII (empty: the same error line). True when written.
    bool SaveVersionID() const;
    // Reads "TBL.bin" into the JSON in use when it exists and is not empty; true then.
    bool LoadSave();
    // The cache folder (persistent data folder + "/TBL"), with "/" and `fileName` when asked; the bare file name on
    // consoles.
    static std::string GetCacheFilePath(bool addFileName, std::string_view fileName);
    // Deletes a file of the cache folder when it exists (nothing on consoles).
    static void DeleteFile(std::string_view fileName);
    // Deletes "TBL.bin" and "Version.bin".
    static void ClearSaves();

    // For Resources::Load: a .json file of the shape above. A file that is not such an object is refused (logged).
    static std::span<const std::string_view> ResourceExtensions();
    static Engine::Ptr<TBLAsset> FromResource(Engine::ResourceFile file);
    // The asset of that JSON text, or null (logged).
    static Engine::Ptr<TBLAsset> FromJson(std::string_view text, std::string name);

private:
    void InitJsonSave();
    std::vector<SheetSerializeDesc> SerializeDescs() const;
    // The rows of `json`, or nothing (logged by the serializer); `holdsSheet` tells whether a listed sheet was found.
    std::optional<TBLData> Read(std::string_view json, bool& holdsSheet) const;
    void OnFetched(bool success, const std::string& reply, bool cache, bool deserialize,
                   const PullCompleteDlg& callback);
    // Sheet by sheet: each sheet of `incoming` that holds a row replaces the one in use; a sheet without any valid
    // row is refused with a warning naming it, and the one in use stays. Answers the sheets taken.
    std::vector<std::string> TakeSheets(TBLData& incoming, std::string_view operation);
    // The JSON text of `base` with the members of the sheets `taken` replaced by those of `reply`, indented; the
    // indented reply itself when it holds every listed sheet.
    std::string MergedJson(std::string_view base, std::string_view reply, const std::vector<std::string>& taken) const;
    // The rows of a sheet, or null (logged as "[TBLAsset] <operation> : Cannot to find ...").
    const TBLSheetRows* FindSheet(std::string_view sheet, std::string_view operation) const;
    template <class T>
    static Engine::Ptr<T> RowAs(const Engine::Ptr<QBTools::BaseTBL>& row);

    std::string _serverURL;
    std::string _spreadsheetId;
    std::vector<TBLSheetDesc> _sheets;
    std::string _versionId;
    std::string _cachedJsonData;
    std::string _savedJsonData;
    TBLData _cachedData;
    bool _hasData = false;
    Engine::WeakPtr<Engine::Behaviour> _parent;
    std::shared_ptr<ITBLSerializer> _serializer;
};

template <class T>
Engine::Ptr<T> TBLAsset::RowAs(const Engine::Ptr<QBTools::BaseTBL>& row)
{
    static_assert(std::is_base_of_v<QBTools::BaseTBL, T>, "rows are read as classes derived from BaseTBL");
    return Engine::Ptr<T>(std::dynamic_pointer_cast<T>(row.Shared()));
}

template <class T>
std::vector<Engine::Ptr<T>> TBLAsset::GetSheet(std::string_view sheet) const
{
    std::vector<Engine::Ptr<T>> rows;
    if (!_hasData) return rows;
    const TBLSheetRows* found = FindSheet(sheet, "GetSheet");
    if (!found) return rows;
    rows.reserve(found->Count());
    for (const TBLSheetRows::Entry& entry : found->Entries())
        if (Engine::Ptr<T> row = RowAs<T>(entry.row)) rows.push_back(std::move(row));
    return rows;
}

template <class T>
Engine::Ptr<T> TBLAsset::GetFromSheet(int index, std::string_view sheet) const
{
    const std::vector<Engine::Ptr<T>> rows = GetSheet<T>(sheet);
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    return rows[static_cast<size_t>(index)];
}

template <class T>
Engine::Ptr<T> TBLAsset::GetFromSheet(std::string_view rowKey, std::string_view sheet) const
{
    const TBLSheetRows* found = FindSheet(sheet, "GetFromSheet");
    if (!found) return nullptr;
    Engine::Ptr<QBTools::BaseTBL> row = found->Find(rowKey);
    if (!row)
    {
        Engine::Console::LogWarning("[TBLAsset] GetFromSheet : Cannot to find key '" + std::string(rowKey) +
                                    "' in sheet '" + std::string(sheet) + "' ...");
        return nullptr;
    }
    return RowAs<T>(row);
}

} // namespace Lib::Tablora
