#pragma once
// SaveFile: the framework's persistent key/value store, one named file in "/Saves" under the persistent data folder
// (or a custom or cloud base folder) holding a table of values.
//
// The owner declares every key with a default and a key revision (the pattern), then calls Initialize, which builds the
// live table from the pattern, merges the file on disk into it and writes the file back when anything had to change.
// Afterwards SetValue only marks the table changed; the owner decides when WriteSave puts it on disk.
//
// The stored form is one table (a JSON object, an XML "Hashtable" element inside "SaveGame", or a tagged binary
// table) with one entry table {"Rev": key revision, "Value": value} per key; "FileRevision" is itself an entry whose
// value is the file revision. Merging a file:
//   - another file revision (or none): the file is deleted and rebuilt from the defaults ("Recreating deprecated save
//     file: '<reference>'" under "Save");
//   - a key no longer declared is dropped; a key whose stored revision differs from the declared one takes the upgrade
//     callback's answer, or its default when there is no callback; a declared key missing from the file keeps its
//     default. Each of these marks the table changed.
// A file that cannot be loaded (unreadable text, a root that is not a table, a malformed entry, an empty file) is kept
// aside as "<file name>.corrupt" (replacing an older one) and the table is rebuilt from its defaults and written, with
// the "Error" line "SaveFile.LoadSave() failed - Recreating deprecated save file: '<reference>' - <reason>": the
// player's data is never overwritten unseen.
// Writes are crash-safe (IO writes through a temporary file and a rename); a write that fails keeps the table marked
// as changed, so the next WriteSave tries again. An up-to-date file is neither rewritten nor touched.
//
// Each file form is versioned by the owner's file revision; the forms themselves are those of CollectionSerializer
// (Json and Xml; Xml text is UTF-8) and TypedBinarySerializer (Binary). Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "framework/core/QBObject.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace QBTools
{

class SaveFile : public QBObject
{
public:
    QB_NESTED_ENUM(EOutputMode, int, Json = 0, Xml = 1, Binary = 2)

    using ExistsDlg = Engine::Delegate<bool(const std::string& saveName)>;
    using LoadDataDlg = Engine::Delegate<std::string(const std::string& saveName)>;
    using SaveDataDlg = Engine::Delegate<void(const std::string& saveName, const std::string& saveFile)>;
    using DeleteDataDlg = Engine::Delegate<void(const std::string& saveName)>;
    // The value to keep for a key whose stored revision differs from the declared one.
    using UpgradeKeyDlg =
        Engine::Delegate<Engine::Value(const Engine::Value& key, int saveRevision, const Engine::Value& saveValue,
                                       int patternRevision, const Engine::Value& patternValue)>;

    static constexpr const char* c_Tag = "Save";
    static constexpr const char* c_FileRevision = "FileRevision";
    static constexpr const char* c_KeyValue = "Value";
    static constexpr const char* c_KeyRevision = "Rev";
    // Suffix of a file kept aside because it could not be loaded.
    static constexpr const char* c_CorruptSuffix = ".corrupt";
    // Suffix of a file kept aside because it was written under another file revision (or none).
    static constexpr const char* c_DeprecatedSuffix = ".deprecated";

    // Every constructor declares "FileRevision" with `saveRevision` as its value and key revision 0.
    SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
             bool highPrecisionNumber, bool allowModifyExtension);
    SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision,
             bool allowModifyExtension);
    SaveFile(std::string saveName, EOutputMode outputMode, std::string cloudDataPath, int saveRevision);
    SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision, bool highPrecisionNumber,
             bool allowModifyExtension);
    SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision, bool highPrecisionNumber);
    SaveFile(std::string saveName, EOutputMode outputMode, int saveRevision);

    // ---- process-wide settings and storage hooks (each replaces the file operation it names) ----
    static const std::string& CustomSavePath();
    static void SetCustomSavePath(std::string path);
    static const ExistsDlg& Exists();
    static void SetExists(ExistsDlg hook);
    static const LoadDataDlg& LoadData();
    static void SetLoadData(LoadDataDlg hook);
    static const SaveDataDlg& SaveData();
    static void SetSaveData(SaveDataDlg hook);
    static const DeleteDataDlg& DeleteData();
    static void SetDeleteData(DeleteDataDlg hook);
    static void ResetForTests();

    // ---- declaring ----
    // Declares a key with its default and key revision. Refused with an "Error" line once a reference is set or for a
    // key already declared (the first default stays).
    void AddPatternEntry(const Engine::Value& key, const Engine::Value& defaultValue, int revision = 0);

    // Builds the live table, loads and merges the file when it exists, and writes it when it is changed (always for a
    // new file).
    void Initialize() override;

    // ---- values ----
    // Sets a declared key's value (no type check) and marks the table changed; an unknown key logs
    // "SaveFile.SaveTable does not contain key: <key>" and changes nothing.
    void SetValue(const Engine::Value& key, const Engine::Value& value);
    // The live value of a declared key (the object itself, not a copy); None and the same line for an unknown key.
    Engine::Value GetValue(const Engine::Value& key) const;
    // The value when it is exactly a T, else T's default (0, false, a null table). A whole number read from JSON is an
    // int (a long beyond 32 bits) and a decimal a float (a double with high precision).
    template <class T>
    T GetValue(const Engine::Value& key) const;

    // ---- the file ----
    // Writes the live table when it is changed and saving is not prevented.
    void WriteSave();
    // Unless prevented: deletes the file, rebuilds the live table from the defaults and clears the changed mark.
    void DeleteSave();
    // DeleteSave, then marks the table changed and writes it: the file holds the defaults at once.
    void ResetSave();
    // Unless prevented: reads the file and merges it (a file that cannot be loaded is kept aside and the defaults
    // are rebuilt, as the class comment says).
    void LoadSave();
    // Merges a loaded table into the live one. Throws Engine::InvalidOperationException for a null table and the
    // table's cast errors for a malformed entry (LoadSave catches both).
    void ReloadSaveTable(const Engine::Hashtable& loaded);
    // Empties the live table and fills it with a shallow copy of every pattern entry: a default held by reference is
    // the same object in the pattern and the live table until the live value is replaced.
    void CreateSaveTable();

    // ".json", ".xml", ".bin", or "" for another mode.
    std::string GetExtension() const;
    // "" on consoles; else the base folder (custom, cloud, persistent data) + "/Saves".
    std::string GetSavePath() const;
    // The save path, with "/" + name + extension when asked.
    std::string GetFilePath(bool addFileNameAndExtension) const;

    // ---- entry tables {"Rev", "Value"} ----
    // The entry's "Value"; None when the table has no such key. An entry that is not a table throws.
    static Engine::Value ReadValue(const Engine::Hashtable& table, const Engine::Value& key);
    // The entry's "Rev"; 0 when the table has no such key. A missing or non-int "Rev" throws.
    static int ReadRevision(const Engine::Hashtable& table, const Engine::Value& key);
    // Sets the entry's "Value" when the key exists.
    static void WriteValue(const Engine::Hashtable& table, const Engine::Value& key, const Engine::Value& value);

    // ---- properties ----
    const std::string& SaveName() const { return m_SaveName; }
    const Engine::Value& Reference() const { return m_Reference; }
    void SetReference(Engine::Value reference) { m_Reference = std::move(reference); }
    bool IsDirty() const { return m_IsDirty; }
    bool PreventSave() const { return m_PreventSave; }
    void SetPreventSave(bool prevent) { m_PreventSave = prevent; }
    const UpgradeKeyDlg& UpgradeKey() const { return m_UpgradeKey; }
    void SetUpgradeKey(UpgradeKeyDlg upgradeKey) { m_UpgradeKey = std::move(upgradeKey); }
    EOutputMode OutputMode() const { return m_OutputMode; }
    const Engine::Hashtable& SaveTable() const { return m_SaveTable; }
    const Engine::Hashtable& Pattern() const { return m_Pattern; }

private:
    bool FileOnDisk() const;
    std::string LoadText() const;
    void LoadAndMerge();
    // Moves the file to "<file><suffix>" (replacing an older one) before it is rebuilt, so nothing the player saved
    // goes without a copy; `what` names the file in the log lines.
    void KeepAside(const char* suffix, std::string_view what, const char* logType);
    bool WriteInMode();
    bool WriteText(const std::string& text, bool utf8);

    std::string m_SaveName;
    Engine::Value m_Reference;
    Engine::Hashtable m_Pattern;
    Engine::Hashtable m_SaveTable;
    EOutputMode m_OutputMode = EOutputMode::Xml;
    std::string m_CloudDataPath;
    bool m_HighPrecisionNumber = false;
    bool m_IsDirty = false;
    bool m_AllowModifyExtension = true;
    bool m_PreventSave = false;
    UpgradeKeyDlg m_UpgradeKey;
};

template <class T>
T SaveFile::GetValue(const Engine::Value& key) const
{
    const Engine::Value value = GetValue(key);
    T out = []
    {
        // Reference kinds default to a null reference, not to a new empty one.
        if constexpr (std::is_same_v<T, Engine::Hashtable> || std::is_same_v<T, Engine::ArrayList> ||
                      std::is_same_v<T, Engine::ByteArray> || std::is_same_v<T, Engine::IntArray> ||
                      std::is_same_v<T, Engine::FloatArray>)
            return T(nullptr);
        else
            return T{};
    }();
    value.TryGet(out);
    return out;
}

} // namespace QBTools
