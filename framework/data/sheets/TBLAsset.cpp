/*
 * Reads a JSON asset into sheet settings and shipped tables, chooses which JSON text is in use,
 * and turns that text into typed rows through a serializer. FromJson builds the object; Init has
 * to follow, since nothing can be read until it has set the serializer. Two texts travel beside
 * the rows in _cachedData: _cachedJsonData holds the shipped tables, _savedJsonData the ones in
 * use, and TBL.bin stores a copy of the latter between runs. A pull passes through RequestData,
 * the fetch and OnFetched, which judges the reply with Read before TakeSheets and MergedJson
 * replace rows and texts.
 */
#include "framework/data/sheets/TBLAsset.h"

#include "engine/base/Text.h"
#include "engine/base/TypeRegistry.h"
#include "engine/io/JsonDepth.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"
#include "framework/data/forms/JsonHelper.h"
#include "framework/data/sheets/TBLFetchRequest.h"
#include "framework/data/sheets/TBLSerializerDefaultLit.h"
#include "framework/util/Misc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace Lib::Tablora
{

using Json = nlohmann::ordered_json;

namespace
{
constexpr std::string_view c_SaveError = "Failed to convert save to JSON file";

// The cache is skipped inside the authoring editor and on consoles.
bool UsesCache()
{
    return !Engine::Application::IsEditor() && !QBTools::Misc::IsConsole();
}

// Reads the asset file's members; false (with `error` set) for a member of the wrong shape.
struct AssetReader
{
    // Only a reference: the parsed document must outlive the reader. Sheets binds a second reader
    // to one array entry for the length of a loop pass.
    const Json& document;
    std::string error;

    bool String(const char* key, std::string& out)
    {
        const auto it = document.find(key);
        // A missing or null member counts as success and leaves `out` untouched, so the value the
        // target object started with survives.
        if (it == document.end() || it->is_null()) return true;
        if (!it->is_string()) return Fail(std::string("'") + key + "' must be a string");
        out = it->get<std::string>();
        return true;
    }

    bool Tables(std::string& out)
    {
        const auto it = document.find("_cachedJsonData");
        if (it == document.end() || it->is_null()) return true;
        // Text is taken as it stands, without parsing, so bad JSON inside the string shows up only
        // when the serializer reads it. An object is written back out with an indent of 4, its
        // members in document order because Json is ordered_json.
        if (it->is_string())
            out = it->get<std::string>();
        else if (it->is_object())
            out = it->dump(4);
        else
            return Fail("'_cachedJsonData' must be an object or a string of JSON text");
        return true;
    }

    bool Sheets(std::vector<TBLSheetDesc>& out)
    {
        const auto it = document.find("_sheets");
        if (it == document.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail("'_sheets' must be an array");
        for (const Json& entry : *it)
        {
            if (!entry.is_object()) return Fail("each entry of '_sheets' must be an object");
            TBLSheetDesc desc;
            // The nested reader looks members up in this entry only. Its error has to be copied
            // into the outer reader, because FromJson reports that one.
            AssetReader fields{entry, {}};
            if (!fields.String("_sheetName", desc._sheetName) || !fields.String("_targetClass", desc._targetClass) ||
                !fields.Dimension(desc._majorDimension))
                return Fail(fields.error);
            out.push_back(std::move(desc));
        }
        return true;
    }

    bool Dimension(TBLSheetDesc::Dimension& out)
    {
        const auto it = document.find("_majorDimension");
        if (it == document.end() || it->is_null()) return true;
        // The range is checked before the cast, so no value outside the enum gets through: 1 is
        // accepted, while 2 and 1.0 fall through to the failure below.
        if (it->is_number_integer() && (*it == 0 || *it == 1))
        {
            out = static_cast<TBLSheetDesc::Dimension>(it->get<int>());
            return true;
        }
        // A string that matches no member also ends at the failure below instead of keeping the
        // default.
        if (it->is_string())
            if (const Engine::EnumMember* member =
                    Engine::EnumInfoOf<TBLSheetDesc::Dimension>().FindByName(it->get<std::string>(), true))
            {
                out = static_cast<TBLSheetDesc::Dimension>(member->value);
                return true;
            }
        return Fail("'_majorDimension' must be \"Rows\" or \"Columns\"");
    }

    // Returns false so that a reader method can record the reason and leave in one statement.
    bool Fail(std::string why)
    {
        error = std::move(why);
        return false;
    }
};
} // namespace

std::span<const std::string_view> TBLAsset::ResourceExtensions()
{
    // Static because the returned span only points at the array; a plain local would be gone after
    // the return.
    static constexpr std::array<std::string_view, 1> extensions = {".json"};
    return extensions;
}

Engine::Ptr<TBLAsset> TBLAsset::FromResource(Engine::ResourceFile file)
{
    return FromJson(file.bytes, file.name);
}

Engine::Ptr<TBLAsset> TBLAsset::FromJson(std::string_view text, std::string name)
{
    // Composed here because `name` is moved into the asset further down, while a wrong member can
    // still be reported after that.
    const std::string refused = "[TBLAsset] Cannot read the sheet-data asset '" + name + "' - ";
    Json document;
    Engine::JsonDepth::Refusal refusal;
    if (!Engine::JsonDepth::Parse(text, document, refusal))
    {
        Engine::Console::LogError(refused + refusal.Describe());
        return nullptr;
    }
    // On a JSON array or number, find() simply answers end(), so without this test such a file
    // would load as an asset full of defaults.
    if (!document.is_object())
    {
        Engine::Console::LogError(refused + "the file is not a JSON object");
        return nullptr;
    }
    auto asset = Engine::New<TBLAsset>();
    asset->SetName(std::move(name));
    AssetReader reader{document, {}};
    // The chain stops at the first member of the wrong shape, so reader.error describes that one.
    // The partly filled asset is never returned.
    if (!reader.String("_serverURL", asset->_serverURL) || !reader.String("_spreadsheetId", asset->_spreadsheetId) ||
        !reader.Sheets(asset->_sheets) || !reader.String("_versionId", asset->_versionId) ||
        !reader.Tables(asset->_cachedJsonData))
    {
        Engine::Console::LogError(refused + reader.error);
        return nullptr;
    }
    return Engine::Ptr<TBLAsset>(std::move(asset));
}

bool TBLAsset::Init(const Engine::Ptr<Engine::Behaviour>& parent, std::shared_ptr<ITBLSerializer> serializer)
{
    _parent = parent;
    if (!serializer)
    {
        Engine::Console::Log("[TBLAsset] Init : Initializing default TBL serializer 'TBLSerializerDefaultLit'");
        serializer = std::make_shared<TBLSerializerDefaultLit>();
    }
    _serializer = std::move(serializer);
    // Must run before the comparison below, as it sets _savedJsonData to either the shipped or the
    // cached text.
    InitJsonSave();
    // Equal texts leave nothing to overlay, so one read is enough. This is the path in the editor,
    // on consoles, right after seeding and when no cache could be loaded.
    if (_savedJsonData == _cachedJsonData) return DeserializeData(_savedJsonData);

    // The shipped tables first, then each sheet the cache holds in place of its shipped one: a cache that lacks
    // sheets never leaves them empty.
    const bool shipped = DeserializeData(_cachedJsonData);
    bool holdsSheet = false;
    // DeserializeData swaps the whole map while TakeSheets overwrites single entries, so the
    // shipped read has to come first. With shipped sheets A and B and a cache holding only A, the
    // result is A from the cache and B as shipped.
    if (std::optional<TBLData> rows = Read(_savedJsonData, holdsSheet);
        rows && holdsSheet && !TakeSheets(*rows, "Init").empty())
        return true;
    // A cache that cannot be read must not leave the game without tables: the shipped ones take over and reseed it.
    Engine::Console::LogWarning("[TBLAsset] Init : The cached sheet data cannot be read, using the shipped data");
    // Later pulls merge into _savedJsonData, so the unusable text must go from here as well as
    // from the cache file.
    _savedJsonData = _cachedJsonData;
    if (SaveData(_cachedJsonData)) SaveVersionID();
    // Nothing was taken from the cache on this path, so the rows are still those of the first read
    // and its result stands.
    return shipped;
}

std::vector<std::string> TBLAsset::TakeSheets(TBLData& incoming, std::string_view operation)
{
    std::vector<std::string> taken;
    for (auto& [sheet, rows] : incoming)
    {
        if (rows.Count() == 0)
        {
            Engine::Console::LogWarning("[TBLAsset] " + std::string(operation) + " : The sheet '" + sheet +
                                        "' holds no valid row; the one in use is kept");
            continue;
        }
        // The rows are moved out, so callers may use only the returned names afterwards, not the
        // contents of `incoming`.
        _cachedData.insert_or_assign(sheet, std::move(rows));
        taken.push_back(sheet);
    }
    if (!taken.empty()) _hasData = true;
    return taken;
}

std::string TBLAsset::MergedJson(std::string_view base, std::string_view reply,
                                 const std::vector<std::string>& taken) const
{
    // A member names its sheet before any "!" (TBLStringExt's rule, without its information line).
    const auto isTaken = [&taken](const std::string& member)
    { return std::find(taken.begin(), taken.end(), member.substr(0, member.find('!'))) != taken.end(); };
    // A listed sheet without a valid row class can never be taken, so it does not count against
    // completeness. When all the others were taken, the reply replaces the base outright, and base
    // members for unlisted sheets go with it.
    bool complete = true;
    for (const SheetSerializeDesc& desc : SerializeDescs())
        complete =
            complete && (!desc.TargetType || std::find(taken.begin(), taken.end(), desc.SheetName) != taken.end());
    if (complete) return JsonHelper::FormatJson(reply);
    Json merged = Json::object();
    Json incoming;
    Engine::JsonDepth::Refusal refusal;
    // A base that is empty or no JSON object is not an error: the merge then starts from an empty
    // object and holds only the taken sheets.
    if (Engine::JsonDepth::Parse(base, merged, refusal) && merged.is_object())
    {
        // Old members go first because the same sheet may sit under another range: with "A!A1:B2"
        // in the base and "A!A1:B9" in the reply, both would remain and the sheet's rows would be
        // added together. erase() invalidates the iterator, so the loop continues from the one it
        // returns.
        for (auto it = merged.begin(); it != merged.end();)
            it = isTaken(it.key()) ? merged.erase(it) : std::next(it);
    }
    else
        merged = Json::object();
    // Filtering by `taken` keeps out reply sheets that were refused for having no valid row; their
    // base members were not erased above.
    if (Engine::JsonDepth::Parse(reply, incoming, refusal) && incoming.is_object())
        for (const auto& [member, rows] : incoming.items())
            if (isTaken(member)) merged[member] = rows;
    return JsonHelper::FormatJson(merged.dump());
}

void TBLAsset::InitJsonSave()
{
    // Set first, so that leaving early or failing to load the cache still leaves the shipped text
    // in use.
    _savedJsonData = _cachedJsonData;
    if (!UsesCache()) return;
    // NeedJsonSave also answers false for an empty version id, so an asset without one still loads
    // a cache that exists.
    if (NeedJsonSave())
    {
        // The version is recorded only with its tables, so a failed write is retried at the next start.
        if (SaveData(_cachedJsonData)) SaveVersionID();
    }
    else
        LoadSave();
}

std::vector<SheetSerializeDesc> TBLAsset::SerializeDescs() const
{
    const Engine::TypeInfo* base = Engine::TypeRegistry::Find<QBTools::BaseTBL>();
    std::vector<SheetSerializeDesc> descs;
    descs.reserve(_sheets.size());
    for (const TBLSheetDesc& sheet : _sheets)
    {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Find(sheet.TargetClass());
        // Classes the registry does not know get a second chance through the type getter, when one
        // is installed.
        if (!type && QBTools::Misc::TypeGetter()) type = QBTools::Misc::TypeGetter()(sheet.TargetClass());
        if (!type || !base || !type->IsSubclassOf(*base))
        {
            Engine::Console::LogError("[TBLAsset] DeserializeData : '" + sheet.TargetClass() + "' of sheet '" +
                                      sheet.SheetName() + "' is no registered row class");
            type = nullptr;
        }
        // Added even when the type is null, so there is one entry per listed sheet; Read and
        // MergedJson test TargetType before counting a sheet.
        descs.push_back({sheet.SheetName(), type});
    }
    return descs;
}

std::optional<TBLData> TBLAsset::Read(std::string_view json, bool& holdsSheet) const
{
    // Cleared before the early return, so the caller never sees a leftover value.
    holdsSheet = false;
    if (json.empty() || !_serializer) return std::nullopt;
    const std::vector<SheetSerializeDesc> descs = SerializeDescs();
    std::optional<TBLData> rows = _serializer->Deserialize(descs, json);
    // A sheet counts as held even with zero valid rows; whether it has any is decided later by
    // TakeSheets or OnFetched.
    if (rows)
        for (const SheetSerializeDesc& desc : descs)
            holdsSheet = holdsSheet || (desc.TargetType && rows->contains(desc.SheetName));
    return rows;
}

bool TBLAsset::DeserializeData(std::string_view json)
{
    if (json.empty()) return false;
    if (!_serializer)
    {
        Engine::Console::LogWarning("[TBLAsset] DeserializeData : _serialized is null");
        return false;
    }
    bool holdsSheet = false;
    // The sheet flag is not consulted here: any text the serializer accepts replaces all rows.
    // Init and OnFetched use Read and TakeSheets where sheets must be kept one by one.
    std::optional<TBLData> rows = Read(json, holdsSheet);
    if (!rows) return false;
    _cachedData = std::move(*rows);
    _hasData = true;
    return true;
}

std::string TBLAsset::RequestData() const
{
    std::string data;
    for (const TBLSheetDesc& sheet : _sheets)
    {
        // Each entry contains at least its ":", so the text is empty only before the first sheet
        // and no comma leads or trails.
        if (!data.empty()) data += ',';
        data += sheet.SheetName() + ":" + Engine::EnumName(sheet.MajorDimension());
    }
    return data;
}

bool TBLAsset::PullData(PullCompleteDlg callback)
{
    return PullData(false, true, std::move(callback));
}

bool TBLAsset::PullData(bool cache, bool deserialize, PullCompleteDlg callback)
{
    Engine::Console::Log(std::string("[TBLAsset] PullData : ") + (cache ? "Cache" : "Do not cache") + ", " +
                         (deserialize ? "Deserialize" : "Do not deserialize"));
    const auto request = TBLFetchRequest::Create(_serverURL, _spreadsheetId, RequestData(), _parent.Lock());
    // An asynchronous request may end after the last outside reference to this asset went: it keeps the asset.
    const auto keep = Engine::Ptr<TBLAsset>::FromThis(this);
    // The flags and the callback are captured by value, because a late reply arrives after this
    // call has returned.
    return request->Fetch(TBLFetchRequest::FetchCompleteDlg(
        [this, keep, cache, deserialize, callback](bool success, const std::string& reply)
        { OnFetched(success, reply, cache, deserialize, callback); }));
}

void TBLAsset::OnFetched(bool success, const std::string& reply, bool cache, bool deserialize,
                         const PullCompleteDlg& callback)
{
    if (success)
    {
        // A reply without any sheet of the list (an empty or error object, a text that is no JSON) is a failure: it
        // must not replace good tables.
        bool holdsSheet = false;
        // Read even when the rows will not be used, since a reply must prove it holds a listed
        // sheet before it may enter the shipped text.
        std::optional<TBLData> rows = Read(reply, holdsSheet);
        if (!_serializer) Engine::Console::LogWarning("[TBLAsset] DeserializeData : _serialized is null");
        if (rows && !holdsSheet)
            Engine::Console::LogError("[TBLAsset] PullData : The reply holds none of the sheets to read");
        success = rows && holdsSheet;
        if (success)
        {
            // Sheet by sheet: what the reply lacks keeps the tables in use.
            std::vector<std::string> taken;
            // Without reading, the same rule as in TakeSheets (at least one valid row) picks the
            // names, but _cachedData is left alone.
            if (deserialize)
                taken = TakeSheets(*rows, "PullData");
            else
                for (const auto& [sheet, sheetRows] : *rows)
                    if (sheetRows.Count() > 0) taken.push_back(sheet);
            success = !taken.empty();
            // Each text is merged with its own base, as the shipped tables and those in use may
            // differ in the sheets the reply lacks.
            if (success && cache) _cachedJsonData = MergedJson(_cachedJsonData, reply, taken);
            if (success && deserialize)
            {
                _savedJsonData = MergedJson(_savedJsonData, reply, taken);
                // The result does not affect `success`: the rows in memory are already replaced,
                // and in the editor or on consoles nothing is written at all.
                SaveData(_savedJsonData);
            }
        }
    }
    // Runs last, so the callback sees the new rows and texts. PullDataAndCache passes none, hence
    // the test.
    if (callback) callback(success);
}

bool TBLAsset::PullDataAndCache(std::string_view versionId)
{
    if (!versionId.empty()) _versionId = std::string(versionId);
    // With reading off, only _cachedJsonData can change; the rows in use and TBL.bin stay as they
    // are until Init runs again.
    return PullData(true, false, nullptr);
}

const TBLSheetRows* TBLAsset::FindSheet(std::string_view sheet, std::string_view operation) const
{
    const auto it = _cachedData.find(sheet);
    // Points into _cachedData, so use it at once: the next read or pull may replace the sheet
    // behind it.
    if (it != _cachedData.end()) return &it->second;
    Engine::Console::LogWarning("[TBLAsset] " + std::string(operation) + " : Cannot to find '" + std::string(sheet) +
                                "' in cached data ...");
    return nullptr;
}

bool TBLAsset::NeedJsonSave() const
{
    if (QBTools::Misc::IsConsole()) return false;
    if (_versionId.empty())
    {
        QBTools::QBLog::Log("Error", c_SaveError);
        return false;
    }
    const std::string path = GetCacheFilePath(true, c_VersionId);
    if (!QBTools::IO::FileExists(path)) return true;
    // Stays empty if the file yields nothing. The version id is not empty at this point, so that
    // counts as a mismatch and reseeds the cache.
    std::string stored;
    QBTools::IO::LoadFile(path, stored);
    return stored != _versionId;
}

bool TBLAsset::SaveData(std::string_view text) const
{
    if (text.empty())
    {
        QBTools::QBLog::Log("Error", c_SaveError);
        return false;
    }
    // Answering false here matters to callers that write the version only after the tables were
    // saved.
    if (!UsesCache()) return false;
    // The string carries raw bytes, zeros included ("A" becomes 41 00), so it is copied by its
    // length and not as a C string.
    const std::string bytes = Engine::Text::ToUtf16LE(text);
    const Engine::ByteArray content(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return QBTools::IO::SaveFile(GetCacheFilePath(false, {}), c_SaveName, content);
}

bool TBLAsset::SaveVersionID() const
{
    // Only consoles are excluded here, not the editor; callers pair this with a successful
    // SaveData.
    if (QBTools::Misc::IsConsole()) return false;
    if (_versionId.empty())
    {
        QBTools::QBLog::Log("Error", c_SaveError);
        return false;
    }
    return QBTools::IO::SaveFile(GetCacheFilePath(false, {}), c_VersionId, std::string_view(_versionId));
}

bool TBLAsset::LoadSave()
{
    const std::string path = GetCacheFilePath(true, c_SaveName);
    if (!QBTools::IO::FileExists(path)) return false;
    // Starts as a null array, so a load that delivers nothing can be told apart by IsNull.
    Engine::ByteArray content(nullptr);
    if (!QBTools::IO::LoadFile(path, content) || content.IsNull()) return false;
    const std::string json =
        Engine::Text::FromUtf16LE(std::string_view(reinterpret_cast<const char*>(content.Data()), content.Length()));
    // Like the exits above, this leaves _savedJsonData as it was. Whether the text is valid JSON
    // is found out later, in Init.
    if (json.empty()) return false;
    _savedJsonData = json;
    return true;
}

std::string TBLAsset::GetCacheFilePath(bool addFileName, std::string_view fileName)
{
    if (QBTools::Misc::IsConsole()) return std::string(fileName);
    // With a data path of "/data", TBL.bin gives "/data/TBL/TBL.bin"; without addFileName the
    // result is the folder "/data/TBL" and fileName is ignored.
    std::string path = QBTools::IO::DataPath() + "/TBL";
    if (addFileName) path += "/" + std::string(fileName);
    return path;
}

void TBLAsset::DeleteFile(std::string_view fileName)
{
    if (QBTools::Misc::IsConsole()) return;
    const std::string path = GetCacheFilePath(true, fileName);
    if (QBTools::IO::FileExists(path)) QBTools::IO::DeleteFile(path);
}

void TBLAsset::ClearSaves()
{
    // Only the files go: rows and texts in memory stay, and the missing Version.bin makes the next
    // Init reseed the cache.
    DeleteFile(c_SaveName);
    DeleteFile(c_VersionId);
}

} // namespace Lib::Tablora
