// Sections: construction and hooks, declaring and values, loading and merging, writing and deleting, paths.

#include "framework/data/saves/SaveFile.h"

#include "engine/base/Number.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/files/IO.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "framework/util/Misc.h"

#include <pugixml.hpp>

#include <sstream>

namespace QBTools
{

using Engine::Value;

namespace
{

// Shared by all save files of the process. The hooks receive the bare save name, without folder or
// extension, so an implementation has to choose its own storage location.
struct Hooks
{
    std::string customSavePath;
    SaveFile::ExistsDlg exists;
    SaveFile::LoadDataDlg loadData;
    SaveFile::SaveDataDlg saveData;
    SaveFile::DeleteDataDlg deleteData;
};

Hooks& State()
{
    static Hooks hooks;
    return hooks;
}

// A load that cannot go on; LoadSave turns it into keeping the file aside and rebuilding the defaults.
class LoadFailure : public Engine::Exception
{
public:
    explicit LoadFailure(std::string message) : Engine::Exception("QBTools.SaveFile.LoadFailure", std::move(message)) {}
};

// Logs the cause on its own line; LoadSave logs again with the reference of the save when it
// catches the exception.
[[noreturn]] void FailLoad(const std::string& message)
{
    QBLog::Log("Error", message);
    throw LoadFailure(message);
}

std::string ModeName(SaveFile::EOutputMode mode)
{
    return Engine::EnumName(mode);
}

bool ValidMode(SaveFile::EOutputMode mode)
{
    return mode == SaveFile::EOutputMode::Json || mode == SaveFile::EOutputMode::Xml ||
           mode == SaveFile::EOutputMode::Binary;
}

// The shape shared by the pattern, the save table and the files: a small table with a revision and
// a value. The Read and Write helpers below rely on it.
Engine::Hashtable Entry(const Value& revision, const Value& value)
{
    Engine::Hashtable entry;
    entry.Set(SaveFile::c_KeyRevision, revision);
    entry.Set(SaveFile::c_KeyValue, value);
    return entry;
}

} // namespace

// ---- construction and hooks ----

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
                   bool highPrecisionNumber, bool allowModifyExtension)
    : m_SaveName(std::move(saveName)), m_OutputMode(outputMode), m_CloudDataPath(std::move(cloudDataPath)),
      m_HighPrecisionNumber(highPrecisionNumber), m_AllowModifyExtension(allowModifyExtension)
{
    // The file revision is an ordinary entry whose value is the revision and whose own key
    // revision is 0. It is therefore written with the rest and counts as one entry when
    // ReloadSaveTable compares counts.
    AddPatternEntry(c_FileRevision, saveRevision, 0);
}

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
                   bool allowModifyExtension)
    : SaveFile(std::move(saveName), outputMode, std::move(cloudDataPath), saveRevision, false, allowModifyExtension)
{
}

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision)
    : SaveFile(std::move(saveName), outputMode, std::move(cloudDataPath), saveRevision, false, true)
{
}

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision, bool highPrecisionNumber,
                   bool allowModifyExtension)
    : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, highPrecisionNumber, allowModifyExtension)
{
}

// The single flag here is highPrecisionNumber, whereas in the overload with a cloud path and one
// flag it is allowModifyExtension.
SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision, bool highPrecisionNumber)
    : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, highPrecisionNumber, true)
{
}

SaveFile::SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision)
    : SaveFile(std::move(saveName), outputMode, std::string(), saveRevision, false, true)
{
}

const std::string& SaveFile::CustomSavePath()
{
    return State().customSavePath;
}
void SaveFile::SetCustomSavePath(std::string path)
{
    State().customSavePath = std::move(path);
}
const SaveFile::ExistsDlg& SaveFile::Exists()
{
    return State().exists;
}
void SaveFile::SetExists(ExistsDlg hook)
{
    State().exists = std::move(hook);
}
const SaveFile::LoadDataDlg& SaveFile::LoadData()
{
    return State().loadData;
}
void SaveFile::SetLoadData(LoadDataDlg hook)
{
    State().loadData = std::move(hook);
}
const SaveFile::SaveDataDlg& SaveFile::SaveData()
{
    return State().saveData;
}
void SaveFile::SetSaveData(SaveDataDlg hook)
{
    State().saveData = std::move(hook);
}
const SaveFile::DeleteDataDlg& SaveFile::DeleteData()
{
    return State().deleteData;
}
void SaveFile::SetDeleteData(DeleteDataDlg hook)
{
    State().deleteData = std::move(hook);
}
void SaveFile::ResetForTests()
{
    State() = Hooks();
}

// ---- declaring and values ----

void SaveFile::AddPatternEntry(const Value& key, const Value& defaultValue, int revision)
{
    // Entries have to be declared before m_Reference is set; a later one is logged and dropped.
    if (!m_Reference.IsNone())
    {
        QBLog::Log("Error", "SaveFile.AddPatternEntry cannot add new entries as the save file was already registered "
                            "and initialized - Pattern Key: " +
                                key.ToString());
        return;
    }
    // The first declaration of a key wins, and its default and revision stay as they were.
    if (m_Pattern.ContainsKey(key))
    {
        QBLog::Log("Error", "SaveFile.Pattern already contains key: " + key.ToString());
        return;
    }
    m_Pattern.Add(key, Entry(revision, defaultValue));
}

// Runs after the entries are declared, since the save table is built from the pattern. The order
// is defaults first, then the loaded values over them, then a write if something differs from the
// file.
void SaveFile::Initialize()
{
    CreateSaveTable();
    if (!FileOnDisk())
        m_IsDirty = true;
    else
    {
        // The authoring editor reads binary saves as JSON (the existence test above used ".bin").
        if (m_AllowModifyExtension && Engine::Application::IsEditor() && m_OutputMode == EOutputMode::Binary)
            m_OutputMode = EOutputMode::Json;
        LoadSave();
    }
    // Does nothing when the file matched the pattern completely, because nothing set m_IsDirty.
    WriteSave();
}

void SaveFile::SetValue(const Value& key, const Value& value)
{
    // Only declared keys exist in the save table, so a misspelt key is logged instead of creating
    // an entry.
    const Value* entry = m_SaveTable.Find(key);
    if (!entry)
    {
        QBLog::Log("Error", "SaveFile.SaveTable does not contain key: " + key.ToString());
        return;
    }
    // As gives a handle to the stored entry, so this changes the save table itself. The file stays
    // as it is until WriteSave runs.
    entry->As<Engine::Hashtable>().Set(c_KeyValue, value);
    m_IsDirty = true;
}

Value SaveFile::GetValue(const Value& key) const
{
    const Value* entry = m_SaveTable.Find(key);
    if (!entry)
    {
        QBLog::Log("Error", "SaveFile.SaveTable does not contain key: " + key.ToString());
        return {};
    }
    return entry->As<Engine::Hashtable>().Get(c_KeyValue);
}

Value SaveFile::ReadValue(const Engine::Hashtable& table, const Value& key)
{
    const Value* entry = table.Find(key);
    return entry ? entry->As<Engine::Hashtable>().Get(c_KeyValue) : Value();
}

// A missing key reads as revision 0, which is also a valid revision; use ContainsKey where the
// difference matters.
int SaveFile::ReadRevision(const Engine::Hashtable& table, const Value& key)
{
    const Value* entry = table.Find(key);
    return entry ? entry->As<Engine::Hashtable>().Get(c_KeyRevision).As<int32_t>() : 0;
}

// Unlike SetValue, it ignores an unknown key silently and leaves m_IsDirty alone, so loading
// matching values does not cause a write. A caller that changes something sets the flag itself.
void SaveFile::WriteValue(const Engine::Hashtable& table, const Value& key, const Value& value)
{
    if (const Value* entry = table.Find(key)) entry->As<Engine::Hashtable>().Set(c_KeyValue, value);
}

void SaveFile::CreateSaveTable()
{
    m_SaveTable.Clear();
    for (const auto& [key, entry] : m_Pattern)
    {
        const Engine::Hashtable declared = entry.As<Engine::Hashtable>();
        // A new entry table is made rather than sharing the declared one; otherwise SetValue would
        // overwrite the default in the pattern.
        m_SaveTable.Add(key, Entry(declared.Get(c_KeyRevision), declared.Get(c_KeyValue)));
    }
}

// ---- loading and merging ----

bool SaveFile::FileOnDisk() const
{
    if (const ExistsDlg& exists = Exists()) return exists(m_SaveName);
    return IO::FileExists(GetFilePath(true));
}

std::string SaveFile::LoadText() const
{
    // Serves JSON and XML only; binary saves are read through IO in LoadAndMerge even when this
    // hook is set.
    if (const LoadDataDlg& load = LoadData()) return load(m_SaveName);
    std::string text;
    if (m_OutputMode == EOutputMode::Xml)
    {
        // XML text is UTF-8: read the bytes as they are.
        Engine::ByteArray bytes;
        if (IO::LoadFile(GetFilePath(true), bytes) && bytes)
            text.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
        return text;
    }
    IO::LoadFile(GetFilePath(true), text);
    return text;
}

void SaveFile::LoadSave()
{
    // The table keeps the defaults that Initialize put there, and WriteSave is blocked by the same
    // flag.
    if (m_PreventSave) return;
    try
    {
        LoadAndMerge();
    }
    catch (const std::exception& e)
    {
        QBLog::Log("Error", "SaveFile.LoadSave() failed - Recreating deprecated save file: '" + m_Reference.ToString() +
                                "' - " + Engine::ExceptionMessage(e));
        // Has to come before the table is marked dirty and written, because that write goes to the
        // same path.
        KeepAside(c_CorruptSuffix, "unreadable save file", "Error");
        // A throw in the middle of the merge, for instance from m_UpgradeKey, can leave some
        // loaded values behind, so the whole table is rebuilt.
        CreateSaveTable();
        m_IsDirty = true;
    }
}

// Reads the file in the current mode and hands the resulting table to ReloadSaveTable. Unreadable
// input leaves by exception, so that LoadSave has one place to recover.
void SaveFile::LoadAndMerge()
{
    switch (m_OutputMode)
    {
    case EOutputMode::Json:
    {
        const std::string text = LoadText();
        if (text.empty()) FailLoad("string file is Null Or Empty");
        ReloadSaveTable(CollectionSerializer::HashtableFromJson(text, m_HighPrecisionNumber));
        return;
    }
    case EOutputMode::Xml:
    {
        const std::string text = LoadText();
        if (text.empty()) FailLoad("string file is Null Or Empty");
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
        if (!parsed) FailLoad(std::string("XML save file does not parse: ") + parsed.description());
        // pugixml returns an empty node for a missing element, so a document with another root
        // reaches HashtableFromXML as an empty node instead of failing here.
        ReloadSaveTable(CollectionSerializer::HashtableFromXML(document.child("SaveGame").child("Hashtable")));
        return;
    }
    case EOutputMode::Binary:
    {
        Engine::ByteArray bytes;
        if (!IO::LoadFile(GetFilePath(true), bytes) || !bytes) FailLoad("string file is Null Or Empty");
        // A table that stopped at malformed bytes holds only part of the file: it is no loaded file.
        int index = 0;
        bool error = false;
        const Value root = TypedBinarySerializer::ParseBinary(BinarySerializer::View(bytes), index, error);
        if (error) FailLoad("Binary save file is malformed");
        if (root.Kind() != Engine::ValueKind::Table)
        {
            QBLog::Log("Error", "Binary file error: base type is not Hashtable but " + root.SimpleTypeName());
            // Throws for a null table, so the conversion below is reached only when the root is a
            // table.
            ReloadSaveTable(nullptr);
        }
        ReloadSaveTable(root.As<Engine::Hashtable>());
        return;
    }
    default:
        QBLog::Log("Error", "No ESaveOutputMode Set");
        Engine::Console::Break();
        return;
    }
}

// Merges a loaded table over the defaults already in m_SaveTable, going by the pattern. Suppose
// the pattern declares the file revision, a and b, and the file holds the file revision, a and c:
// a is taken over, c is dropped, b keeps its default, and 2 matches against 3 declared entries
// mark the save dirty.
void SaveFile::ReloadSaveTable(const Engine::Hashtable& loaded)
{
    if (loaded.IsNull())
    {
        const std::string message = "Hashtable Unreadable in " + ModeName(m_OutputMode) + " Save";
        QBLog::Log("Error", message);
        throw Engine::InvalidOperationException(message);
    }
    // The key test comes first because ReadValue gives None for a missing key, which is not an int
    // to compare. The pattern has the key from the constructor.
    if (!loaded.ContainsKey(c_FileRevision) ||
        ReadValue(loaded, c_FileRevision).As<int32_t>() != ReadValue(m_Pattern, c_FileRevision).As<int32_t>())
    {
        QBLog::Log(c_Tag, "Recreating deprecated save file: '" + m_Reference.ToString() + "'");
        KeepAside(c_DeprecatedSuffix, "save file of another revision", c_Tag);
        // With text hooks KeepAside only copies, so the old save still has to be removed; a
        // renamed file is already gone. This also puts the defaults back into the table.
        DeleteSave();
        // Must follow DeleteSave, which clears the flag; otherwise Initialize would not write the
        // new file.
        m_IsDirty = true;
        return;
    }
    int matched = 0;
    for (const auto& [key, entry] : loaded)
    {
        // Skipping is enough to remove the value: it does not enter m_SaveTable, and the dirty
        // flag makes the next write leave it out of the file.
        if (!m_Pattern.ContainsKey(key))
        {
            QBLog::Log(c_Tag, "Removing deprecated value from table: " + key.ToString());
            m_IsDirty = true;
            continue;
        }
        const int savedRevision = ReadRevision(loaded, key);
        const int declaredRevision = ReadRevision(m_Pattern, key);
        // Equal key revisions keep the saved value. If 2 was saved and 3 is declared, m_UpgradeKey
        // converts the value when set, else the default already in the table stays.
        if (savedRevision == declaredRevision)
            WriteValue(m_SaveTable, key, ReadValue(loaded, key));
        else if (m_UpgradeKey)
        {
            WriteValue(
                m_SaveTable, key,
                m_UpgradeKey(key, savedRevision, ReadValue(loaded, key), declaredRevision, ReadValue(m_Pattern, key)));
            m_IsDirty = true;
        }
        else
        {
            QBLog::Log(c_Tag,
                       "Resetting value to default as KeyRevision changed: " + Engine::Number::ToString(savedRevision) +
                           " vs " + Engine::Number::ToString(declaredRevision));
            m_IsDirty = true;
        }
        // Counts upgraded and reset entries too, as their keys were in the file; only keys that
        // the file lacks make the count fall short.
        ++matched;
    }
    if (matched != m_Pattern.Count())
    {
        QBLog::Log(c_Tag, "Upgrading save file with new entries");
        m_IsDirty = true;
    }
}

// The file goes to "<file name><suffix>", replacing an older one, so that rebuilding the defaults never overwrites the
// player's data unseen: ".corrupt" for a file that does not load, ".deprecated" for one of another file revision.
void SaveFile::KeepAside(const char* suffix, std::string_view what, const char* logType)
{
    // Binary saves bypass the text hooks here, as they do when loading and writing, so their file
    // is renamed instead.
    if (LoadData() && m_OutputMode != EOutputMode::Binary)
    {
        const std::string text = LoadData()(m_SaveName);
        // The suffix goes on the bare save name: slot1 becomes slot1.corrupt here, while the JSON
        // file becomes slot1.json.corrupt.
        if (!text.empty() && SaveData()) SaveData()(m_SaveName + suffix, text);
        return;
    }
    const std::string path = GetFilePath(true);
    if (!IO::FileExists(path)) return;
    const std::string kept = path + suffix;
    if (IO::RenameFile(path, kept))
        QBLog::Log(logType, "SaveFile kept the " + std::string(what) + " as '" + kept + "'");
    else
        QBLog::Log("Error", "SaveFile could not keep the " + std::string(what) + " aside: '" + path + "'");
}

// ---- writing and deleting ----

void SaveFile::WriteSave()
{
    if (m_PreventSave || !m_IsDirty) return;
    try
    {
        // A false result or a throw leaves the flag set, so the next WriteSave tries again.
        if (WriteInMode()) m_IsDirty = false;
    }
    catch (const std::exception& e)
    {
        QBLog::Log("Error", Engine::ExceptionMessage(e));
    }
}

bool SaveFile::WriteText(const std::string& text, bool utf8)
{
    if (const SaveDataDlg& save = SaveData())
    {
        save(m_SaveName, text);
        // The hook reports no result that is read here, so the save counts as written unless the
        // hook throws.
        return true;
    }
    const std::string fileName = m_SaveName + GetExtension();
    // Only the XML mode asks for utf8, the counterpart of LoadText reading XML as raw bytes.
    return utf8 ? IO::SaveFile(GetFilePath(false), fileName, text, IO::SeekOrigin::Begin)
                : IO::SaveFile(GetFilePath(false), fileName, text);
}

bool SaveFile::WriteInMode()
{
    switch (m_OutputMode)
    {
    case EOutputMode::Json:
    {
        const std::optional<std::string> json = CollectionSerializer::ToJson(Value(m_SaveTable), true);
        // An empty text is refused, since LoadAndMerge would treat the resulting file as
        // unreadable.
        if (!json || json->empty())
        {
            QBLog::Log("Error", "Failed to convert save to JSON file");
            return false;
        }
        return WriteText(*json, false);
    }
    case EOutputMode::Xml:
    {
        pugi::xml_document document;
        // The element name must stay the one LoadAndMerge looks up, or existing XML saves no
        // longer load.
        pugi::xml_node root = document.append_child("SaveGame");
        CollectionSerializer::ToXML(m_SaveTable, document, root);
        std::ostringstream text;
        document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
        return WriteText(text.str(), true);
    }
    case EOutputMode::Binary:
    {
        Engine::ByteArray bytes(TypedBinarySerializer::ToBinary(m_SaveTable));
        return IO::SaveFile(GetFilePath(false), m_SaveName + GetExtension(), bytes);
    }
    default:
        QBLog::Log("Error",
                   "ESaveOutputMode ot handled: " + Engine::Number::ToString(static_cast<int32_t>(m_OutputMode)));
        Engine::Console::Break();
        return false;
    }
}

void SaveFile::DeleteSave()
{
    // Leaves the values in memory as they are too, not only the file.
    if (m_PreventSave) return;
    // An unknown mode has no extension to build a path from, so no file is touched; the table is
    // still reset below.
    if (!ValidMode(m_OutputMode))
    {
        QBLog::Log("Error", "No ESaveOutputMode Set");
        Engine::Console::Break();
    }
    else if (FileOnDisk())
    {
        if (const DeleteDataDlg& remove = DeleteData())
            remove(m_SaveName);
        else
            IO::DeleteFile(GetFilePath(true));
    }
    CreateSaveTable();
    // Defaults without a file count as saved here, so the file does not come back until something
    // marks the save dirty.
    m_IsDirty = false;
}

void SaveFile::ResetSave()
{
    DeleteSave();
    // DeleteSave has just cleared the flag, and WriteSave would return early without it.
    m_IsDirty = true;
    WriteSave();
}

// ---- paths ----

std::string SaveFile::GetExtension() const
{
    switch (m_OutputMode)
    {
    case EOutputMode::Json:
        return ".json";
    case EOutputMode::Xml:
        return ".xml";
    case EOutputMode::Binary:
        return ".bin";
    default:
        return {};
    }
}

std::string SaveFile::GetSavePath() const
{
    // With an empty folder, GetFilePath(true) gives just a slash, the name and the extension.
    if (Misc::IsConsole()) return {};
    const std::string& custom = CustomSavePath();
    // The custom path wins over the cloud path, which wins over the data path. With no custom path
    // and the cloud path "cloud", a JSON save named slot1 lies at cloud/Saves/slot1.json.
    const std::string& base = !custom.empty() ? custom : !m_CloudDataPath.empty() ? m_CloudDataPath : IO::DataPath();
    return base + "/Saves";
}

std::string SaveFile::GetFilePath(bool addFileNameAndExtension) const
{
    const std::string path = GetSavePath();
    return addFileNameAndExtension ? path + "/" + m_SaveName + GetExtension() : path;
}

} // namespace QBTools
