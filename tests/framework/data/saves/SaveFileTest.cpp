/*
 * Exercises a save file from its declared defaults to the stored text and back. Entries are
 * declared with a default and a revision, Initialize merges them with what is stored, and
 * WriteSave stores the table if it has changed. Most tests prepare the disk first, then initialize
 * a save and compare its values, the log and the file. Stored data of another file revision, or
 * data that cannot be loaded, is set aside under a second name and replaced by the defaults. The
 * storage hooks are static, so the fixture resets shared state when a test ends.
 */
#include "framework/data/saves/SaveFile.h"

#include "engine/io/FileSystem.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using Engine::Value;
using QBTools::SaveFile;
using EOutputMode = QBTools::SaveFile::EOutputMode;

namespace
{

namespace FS = Engine::FileSystem;

class SaveFileTest : public QuorvaneTest::TestEnvironment
{
protected:
    // Lets through the "Save - ..." lines that the revision tests look for.
    SaveFileTest() { QBTools::QBLog::EnableLogType("Save", true); }
    // One test installs hooks that refer to its local map, so they must not stay in place for the
    // next test.
    ~SaveFileTest() override { SaveFile::ResetForTests(); }

    // The test's save file: "A" = 1 (revision 0) and "B" = "x" (revision 2), file revision 3.
    static std::shared_ptr<SaveFile> Make(EOutputMode mode = EOutputMode::Json, int fileRevision = 3)
    {
        // A caller may declare more entries on the returned save, as long as neither SetReference
        // nor Initialize has run on it.
        auto save = Engine::New<SaveFile>("Test", mode, fileRevision);
        save->AddPatternEntry("A", 1);
        save->AddPatternEntry("B", "x", 2);
        return save;
    }
    std::string FilePath(const std::string& extension = ".json") const
    {
        return m_DataDir.File("Saves/Test" + extension);
    }
    std::string Disk(const std::string& extension = ".json") const
    {
        // A missing file turns into a visible text, so a failed comparison shows at once that
        // nothing was written.
        return FS::ReadFile(FilePath(extension)).value_or("<missing>");
    }
    // This is the name that Json mode uses; the other modes store to .xml and .bin and do not see
    // this file.
    void WriteDisk(const std::string& text) const { m_DataDir.Write("Saves/Test.json", text); }
    // A JSON save file holding these entries (key -> {"Rev", "Value"}).
    void WriteEntries(std::initializer_list<std::tuple<const char*, int, Value>> entries) const
    {
        Engine::Hashtable table;
        for (const auto& [key, rev, value] : entries)
            table.Set(key, Engine::Hashtable{{"Rev", rev}, {"Value", value}});
        // The result is dereferenced directly, so the entries must hold values that have a JSON
        // form.
        WriteDisk(*QBTools::CollectionSerializer::ToJson(table, true));
    }
};

TEST_F(SaveFileTest, AFirstStartWritesTheDefaults)
{
    auto save = Make();
    save->Initialize();
    EXPECT_FALSE(save->IsDirty());
    EXPECT_EQ(save->GetFilePath(true), FilePath());
    // The file revision is stored as an entry of its own, ahead of the declared ones, which follow
    // in the order of declaration.
    EXPECT_EQ(Disk(), "{\n"
                      "\t\"FileRevision\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":3\n\t}, \n"
                      "\t\"A\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":1\n\t}, \n"
                      "\t\"B\":\n\t{\n\t\t\"Rev\":2, \n\t\t\"Value\":\"x\"\n\t}\n"
                      "}");
    EXPECT_EQ(save->GetValue<int>("A"), 1);
    EXPECT_EQ(save->GetValue<std::string>("B"), "x");
}

TEST_F(SaveFileTest, AnUpToDateFileIsMergedAndNotRewritten)
{
    // The revisions match the pattern, but the order differs and "A" holds a float where the
    // default is an int. Neither is a reason to rewrite the file.
    WriteEntries({{"FileRevision", 0, Value(3)}, {"B", 2, Value("kept")}, {"A", 0, Value(1.5f)}});
    const std::string before = Disk() + " "; // a layout the writer would never make
    WriteDisk(before);
    auto save = Make();
    save->Initialize();
    EXPECT_FALSE(save->IsDirty());
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(save->GetValue<std::string>("B"), "kept");
    // The float is not converted to an int: the read gives 0, not 1, and 1.5 stays in the table
    // for the read that follows.
    EXPECT_EQ(save->GetValue<int>("A"), 0); // a stored decimal reads back as a float
    EXPECT_EQ(save->GetValue<float>("A"), 1.5f);

    save->WriteSave(); // nothing changed: nothing written
    EXPECT_EQ(Disk(), before);
    // A real change makes the table dirty, so this time WriteSave does write.
    save->SetValue("A", 2);
    save->WriteSave();
    EXPECT_FALSE(save->IsDirty());
    EXPECT_THAT(Disk(), testing::HasSubstr("\"A\":\n\t{\n\t\t\"Rev\":0, \n\t\t\"Value\":2\n"));
}

TEST_F(SaveFileTest, KeyRevisionsUpgradeOrResetValues)
{
    // One entry for each outcome: "A" has the declared revision and keeps 5, "B" has revision 1
    // against 2 and falls back to "x", and "Gone" is not declared, so it is dropped.
    WriteEntries({{"FileRevision", 0, Value(3)}, {"A", 0, Value(5)}, {"B", 1, Value("old")}, {"Gone", 0, Value(1)}});
    auto save = Make();
    // This key is not in the stored file, so it takes its default and the file is rewritten with
    // it.
    save->AddPatternEntry("New", true);
    save->Initialize();
    EXPECT_EQ(save->GetValue("A"), Value(5));
    EXPECT_EQ(save->GetValue("B"), Value("x"));
    EXPECT_EQ(save->GetValue("New"), Value(true));
    EXPECT_TRUE(m_Log.Contains("Save - Resetting value to default as KeyRevision changed: 1 vs 2"));
    EXPECT_TRUE(m_Log.Contains("Save - Removing deprecated value from table: Gone"));
    EXPECT_TRUE(m_Log.Contains("Save - Upgrading save file with new entries"));
    EXPECT_THAT(Disk(), testing::Not(testing::HasSubstr("Gone")));
    EXPECT_THAT(Disk(), testing::HasSubstr("\"B\":\n\t{\n\t\t\"Rev\":2, \n\t\t\"Value\":\"x\""));

    WriteEntries({{"FileRevision", 0, Value(3)}, {"A", 0, Value(5)}, {"B", 1, Value("old")}});
    auto upgraded = Make();
    // With a callback set, a changed revision no longer resets the value; what the callback
    // returns is used instead. For "B" it joins the key, the stored "old", the stored revision 1
    // and the declared 2 into "Bold12".
    upgraded->SetUpgradeKey(
        [](const Value& key, int saveRevision, const Value& saveValue, int patternRevision, const Value&)
        {
            return Value(key.ToString() + saveValue.ToString() + std::to_string(saveRevision) +
                         std::to_string(patternRevision));
        });
    upgraded->Initialize();
    EXPECT_EQ(upgraded->GetValue("B"), Value("Bold12"));
    EXPECT_FALSE(upgraded->IsDirty());
}

TEST_F(SaveFileTest, AnotherFileRevisionIsKeptAsideAndTheDefaultsRebuilt)
{
    // A file set aside earlier is already there, so the first round also shows that it gets
    // replaced.
    m_DataDir.Write("Saves/Test.json.deprecated", "an older one");
    const struct
    {
        const char* what;
        std::initializer_list<std::tuple<const char*, int, Value>> entries;
    } cases[] = {
        {"another file revision", {{"FileRevision", 0, Value(2)}, {"A", 0, Value(5)}}},
        {"no file revision", {{"A", 0, Value(5)}}},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        WriteEntries(c.entries);
        // Read before Initialize, which moves this very text to the .deprecated file.
        const std::string stored = Disk();
        auto save = Make();
        save->Initialize();
        EXPECT_EQ(save->GetValue("A"), Value(1)) << c.what;
        EXPECT_TRUE(m_Log.Contains("Save - Recreating deprecated save file: ''")) << c.what;
        // The 3 is the file revision that Make declares, so the rebuilt file is up to date at the
        // next start.
        EXPECT_THAT(Disk(), testing::HasSubstr("\"Value\":3")) << c.what;
        EXPECT_EQ(Disk(".json.deprecated"), stored) << c.what << ": kept, replacing the older one";
        // An outdated file is still readable and goes to .deprecated; .corrupt is for files that
        // fail to load.
        EXPECT_FALSE(FS::Exists(FilePath(".json.corrupt"))) << c.what;
    }
}

TEST_F(SaveFileTest, AFileThatCannotBeLoadedIsKeptAsideAndRebuilt)
{
    // The first three texts fail while being parsed, and the last two parse but hold entries of
    // the wrong shape. In {"A":} the misplaced brace is at index 5, counted from 0, and that is
    // the 5 in the expected reason.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"A\" garbage", "Hashtable Unreadable in Json Save"},
        {"a list root", "[1, 2]", "Hashtable Unreadable in Json Save"},
        {"a misplaced token", "{\"A\":}", "CurlyClose / 5 / }"},
        {"an entry that is not a table", "{\"FileRevision\":{\"Rev\":0, \"Value\":3}, \"A\":4}", "Specified cast"},
        {"a revision that is not an int", "{\"FileRevision\":{\"Rev\":0, \"Value\":3}, \"A\":{\"Rev\":\"0\"}}",
         "Specified cast"},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        WriteDisk(c.text);
        auto save = Make();
        // The error line quotes the reference, so it has to be set before Initialize loads the
        // file.
        save->SetReference(Value("Ref"));
        save->Initialize();
        EXPECT_TRUE(m_Log.Contains("Error - SaveFile.LoadSave() failed - Recreating deprecated save file: 'Ref' - " +
                                   std::string(c.reason)))
            << c.what;
        EXPECT_EQ(FS::ReadFile(FilePath(".json.corrupt")).value_or(""), c.text) << c.what; // replaces the older one
        EXPECT_EQ(save->GetValue("A"), Value(1)) << c.what;
        EXPECT_FALSE(save->IsDirty()) << c.what;
        // The defaults are back on disk too, not just in memory.
        EXPECT_THAT(Disk(), testing::HasSubstr("\"FileRevision\"")) << c.what;
    }
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheTableChangedForTheNextTry)
{
    // A plain file that takes the folder's name makes the write of the defaults fail.
    m_DataDir.Write("Saves", "a file where the folder should be");
    auto save = Make();
    save->Initialize();
    // Staying dirty is what makes the later WriteSave try again; a clean table would be skipped as
    // unchanged.
    EXPECT_TRUE(save->IsDirty());
    // With the obstacle gone the same save succeeds, although none of its values has changed
    // since.
    FS::RemoveFile(m_DataDir.File("Saves"));
    save->WriteSave();
    EXPECT_FALSE(save->IsDirty());
    EXPECT_THAT(Disk(), testing::HasSubstr("\"A\""));

    // A value without a JSON form is a failed write too.
    save->SetValue("A", Engine::Vector2(1, 2));
    save->WriteSave();
    EXPECT_TRUE(m_Log.Contains("Error - Failed to convert save to JSON file"));
    EXPECT_TRUE(save->IsDirty());
}

TEST_F(SaveFileTest, DeclaringResettingAndPreventing)
{
    auto save = Make();
    // The first declaration stands: "A" still defaults to 1 after Initialize, not to 9.
    save->AddPatternEntry("A", 9);
    EXPECT_TRUE(m_Log.Contains("Error - SaveFile.Pattern already contains key: A"));
    // Setting the reference ends the declaring phase, so the entry added next is refused even
    // though Initialize has not been called yet.
    save->SetReference(Value("Ref"));
    save->AddPatternEntry("Late", 1);
    EXPECT_TRUE(m_Log.Contains("cannot add new entries as the save file was already registered and initialized - "
                               "Pattern Key: Late"));
    save->Initialize();
    EXPECT_EQ(save->GetValue("A"), Value(1));
    // An undeclared key is refused on writing and on reading, and each logs the error once, which
    // gives the count of 2.
    save->SetValue("Unknown", 1);
    EXPECT_TRUE(save->GetValue("Unknown").IsNone());
    EXPECT_EQ(m_Log.Count("Error - SaveFile.SaveTable does not contain key: Unknown"), 2);

    // The 4 reaches the disk before the reset, so the 1 found there afterwards shows that
    // ResetSave rewrites the file as well as the values.
    save->SetValue("A", 4);
    save->WriteSave();
    save->ResetSave();
    EXPECT_EQ(save->GetValue("A"), Value(1));
    EXPECT_THAT(Disk(), testing::HasSubstr("\"Value\":1"));

    // With saving prevented ResetSave does nothing: the 4 stays in memory as an unsaved change,
    // and the disk keeps the 1 from the reset before.
    save->SetPreventSave(true);
    save->SetValue("A", 4);
    save->ResetSave();
    EXPECT_TRUE(save->IsDirty());
    EXPECT_EQ(save->GetValue("A"), Value(4)); // nothing rebuilt
    EXPECT_THAT(Disk(), testing::HasSubstr("\"Value\":1"));
}

TEST_F(SaveFileTest, DefaultsHeldByReferenceAreSharedWithThePattern)
{
    auto save = Engine::New<SaveFile>("Test", EOutputMode::Json, 1);
    const Engine::Hashtable maps;
    save->AddPatternEntry("Maps", maps);
    save->Initialize();
    // Tables compare by identity here, so equality means that the save hands out the declared
    // table itself and not a copy. A change made through either handle shows in the other.
    EXPECT_EQ(save->GetValue("Maps"), Value(maps));
    // An undeclared key read as a table gives a null handle, which tests as false.
    EXPECT_FALSE(save->GetValue<Engine::Hashtable>("Missing"));
}

TEST_F(SaveFileTest, EachModeRoundTrips)
{
    for (EOutputMode mode : {EOutputMode::Json, EOutputMode::Xml, EOutputMode::Binary})
    {
        auto save = Make(mode);
        // C3 A9 is the two-byte UTF-8 form of one letter. Binary mode turns it into a single "?",
        // so it replaces characters, not bytes.
        save->AddPatternEntry("Name", "Ren\xC3\xA9");
        save->AddPatternEntry("T", Engine::Hashtable{{"v", 1.5f}});
        save->Initialize();
        save->SetValue("A", 7);
        save->WriteSave();

        // This save declares other defaults for "Name" and "T", and "A" defaults to 1, so the
        // values compared below must have come from the file.
        auto again = Make(mode);
        again->AddPatternEntry("Name", "");
        again->AddPatternEntry("T", Value());
        again->Initialize();
        EXPECT_FALSE(again->IsDirty()) << save->GetExtension();
        EXPECT_EQ(again->GetValue("A"), Value(7));
        // The binary form stores strings as ASCII; JSON escapes and XML keeps UTF-8.
        EXPECT_EQ(again->GetValue("Name"), Value(mode == EOutputMode::Binary ? "Ren?" : "Ren\xC3\xA9"));
        EXPECT_EQ(again->GetValue<Engine::Hashtable>("T").Get("v"), Value(1.5f));
    }
    EXPECT_TRUE(FS::Exists(FilePath(".xml")));
    EXPECT_TRUE(FS::Exists(FilePath(".bin")));

    // Truncated binary bytes are no loaded file: kept aside, defaults rebuilt.
    const std::string bytes = Disk(".bin");
    // Three bytes short: the beginning is intact, and the reader has to notice that the end is
    // missing.
    m_DataDir.Write("Saves/Test.bin", bytes.substr(0, bytes.size() - 3));
    auto truncated = Make(EOutputMode::Binary);
    truncated->Initialize();
    EXPECT_TRUE(m_Log.Contains(
        "SaveFile.LoadSave() failed - Recreating deprecated save file: '' - Binary save file is malformed"));
    EXPECT_EQ(truncated->GetValue("A"), Value(1));
    EXPECT_TRUE(FS::Exists(FilePath(".bin.corrupt")));
}

TEST_F(SaveFileTest, StorageHooksReplaceTheFileOperations)
{
    // Takes the place of the disk. The hooks are given the save's name, "Test", without folder or
    // extension.
    std::map<std::string, std::string> store;
    SaveFile::SetExists([&](const std::string& name) { return store.count(name) != 0; });
    SaveFile::SetLoadData([&](const std::string& name) { return store[name]; });
    SaveFile::SetSaveData([&](const std::string& name, const std::string& text) { store[name] = text; });
    SaveFile::SetDeleteData([&](const std::string& name) { store.erase(name); });

    auto save = Make();
    save->Initialize();
    ASSERT_TRUE(store.count("Test"));
    EXPECT_FALSE(FS::Exists(FilePath()));
    store["Test"] = "garbage";
    auto broken = Make();
    broken->Initialize();
    // Setting a file aside goes through the hooks as well, under the save's name with a suffix.
    EXPECT_EQ(store["Test.corrupt"], "garbage");
    EXPECT_THAT(store["Test"], testing::HasSubstr("FileRevision"));
    broken->DeleteSave();
    EXPECT_FALSE(store.count("Test"));
}

} // namespace
