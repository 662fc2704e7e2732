/*
 * Checks the lookup, asset, enum, grid and text helpers of Misc one group at a time. Misc keeps
 * its type and asset hooks in static state, so a test installs a hook, calls the helper and then
 * reads both the answer and the captured log. The fixture clears those hooks and the application
 * settings after the test body. Grid and text helpers need no setup and are checked with plain
 * input and output values.
 */
#include "framework/util/Misc.h"

#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBObject.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;

namespace MiscTests
{

// The expected log text in the enum parsing test spells this type MiscTests.ELanguage, so renaming
// the enum or the enclosing namespace breaks that test.
QB_ENUM(ELanguage, int, English = 0, French = 1)

class MiscTest : public QuorvaneTest::PlayerTest
{
protected:
    // The hooks set below capture locals of the test body by reference. They dangle once the body
    // returns, so they must be dropped here before another test can call them. The platform and
    // the content path are static too and would carry over in the same way.
    ~MiscTest() override
    {
        Misc::ResetForTests();
        Engine::Application::ResetForTests();
    }
};

TEST_F(MiscTest, TheConsolesAreTheThreeGameConsoles)
{
    using Engine::RuntimePlatform;
    // Walking the enum's own values means a platform added later is tested too, and is expected
    // not to be a console unless it is listed here.
    for (RuntimePlatform platform : Engine::EnumValues<RuntimePlatform>())
    {
        Engine::Application::SetPlatform(platform);
        const bool console = platform == RuntimePlatform::PS4 || platform == RuntimePlatform::XboxOne ||
                             platform == RuntimePlatform::Switch;
        EXPECT_EQ(Misc::IsConsole(), console) << Engine::EnumName(platform);
    }
}

TEST_F(MiscTest, GetTypeAsksTheRegistryThenTheHookAndLogsOnlyWithoutAHook)
{
    EXPECT_EQ(Misc::GetType("QBTools.QBObject"), Engine::TypeRegistry::Find<QBObject>());
    EXPECT_EQ(Misc::GetType("Nowhere.Thing"), nullptr);
    // The unknown name logs exactly one error, and the successful lookup before it logs none. The
    // later size check relies on this count of one.
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::EndsWith(
                                    "Error - CollectionSerializer::Unserialized type: Nowhere.Thing - Maybe you "
                                    "should consider using the Misc.TypeGetter delegate")));
    const Engine::TypeInfo* answer = Engine::TypeRegistry::Find<QBObject>();
    Misc::SetTypeGetter([answer](const std::string& name) { return name == "Alias" ? answer : nullptr; });
    EXPECT_EQ(Misc::GetType("Alias"), answer);
    // A hook that answers null is taken as the final answer: the result is null and the error
    // count stays at one, because the log line only advises setting a hook that is now there.
    EXPECT_EQ(Misc::GetType("Nowhere.Thing"), nullptr);
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

TEST_F(MiscTest, GetTypeFindsThePlatformsBasicTypesWithoutTheHookOrALogLine)
{
    // The hook refuses every name and counts its calls, so a basic type that was missing from the
    // registry would show up both as a null result and as a count above zero.
    int asked = 0;
    Misc::SetTypeGetter(
        [&asked](const std::string&) -> const Engine::TypeInfo*
        {
            ++asked;
            return nullptr;
        });
    // Holding typeid results by reference is fine, since type_info objects live until the program
    // ends.
    const struct
    {
        const char* name;
        const std::type_info& type;
    } cases[] = {
        {"System.Int32", typeid(int32_t)},
        {"System.Single", typeid(float)},
        {"System.Double", typeid(double)},
        {"System.String", typeid(std::string)},
        {"System.Boolean", typeid(bool)},
        {"System.Byte", typeid(uint8_t)},
        {"System.Int16", typeid(int16_t)},
        {"System.UInt32", typeid(uint32_t)},
        {"System.Int64", typeid(int64_t)},
        {"System.Object", typeid(Engine::Value)},
        {"System.Collections.Hashtable", typeid(Engine::Hashtable)},
        {"System.Collections.ArrayList", typeid(Engine::ArrayList)},
        {"System.Single[]", typeid(Engine::FloatArray)},
        {"QBTools.StringUtf16", typeid(Engine::StringUtf16)},
        {"Engine.Vector3", typeid(Engine::Vector3)},
    };
    for (const auto& c : cases)
    {
        const Engine::TypeInfo* type = Misc::GetType(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->fullName, c.name);
        EXPECT_EQ(type->type, std::type_index(c.type)) << c.name;
        // Basic types can be found by name but not built through the registry, so a caller must
        // handle a null result from Create.
        EXPECT_EQ(type->Create(), nullptr) << c.name;
    }
    EXPECT_NE(Misc::GetType("System.Collections.Generic.Dictionary`2"), nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(m_Log.Texts().empty());
    // Full names only: a simple name is not a basic type.
    EXPECT_EQ(Engine::TypeRegistry::Find("Int32"), nullptr);
}

TEST_F(MiscTest, LoadAssetClonesUnderTheSameNameOrLeavesTheLoadToTheHook)
{
    m_DataDir.Write("Resources/Texts/Note.txt", "hello");
    Engine::Application::SetContentPath(m_DataDir.Path());
    // The asset name is relative to the Resources folder under the content path and leaves out the
    // file extension. The content path must be set before this first load.
    const Ptr<Engine::TextAsset> loaded = Misc::LoadAsset<Engine::TextAsset>("Texts/Note");
    const Ptr<Engine::TextAsset> clone = Misc::LoadAsset<Engine::TextAsset>("Texts/Note", true);
    ASSERT_TRUE(loaded && clone);
    EXPECT_EQ(clone->Name(), "Note");
    EXPECT_EQ(clone->Text(), "hello");
    EXPECT_FALSE(Misc::LoadAsset<Engine::TextAsset>("Texts/Missing"));

    const Ptr<Engine::TextAsset> canned = Engine::New<Engine::TextAsset>("Canned", "x");
    std::vector<std::string> asked;
    // Once this hook is set it replaces the normal load. It records the flag together with the
    // name, which shows that the request to clone is handed on to the hook.
    Misc::SetAssetLoader(
        [&](const std::string& name, bool instantiate) -> Ptr<Engine::Object>
        {
            asked.push_back(name + (instantiate ? "+clone" : ""));
            return name == "Scene" ? Ptr<Engine::Object>(Engine::SceneObject::Create("Scene")) : canned;
        });
    // The very object the hook returned comes back even though a clone was asked for, so cloning
    // is the hook's duty once one is installed.
    EXPECT_EQ(Misc::LoadAsset<Engine::TextAsset>("Texts/Note", true), canned);
    // The hook answers with a SceneObject here, which is not a TextAsset, so the caller gets an
    // empty pointer instead of a wrongly typed one.
    EXPECT_FALSE(Misc::LoadAsset<Engine::TextAsset>("Scene"));
    EXPECT_THAT(asked, testing::ElementsAre("Texts/Note+clone", "Scene"));
}

TEST_F(MiscTest, InstantiateKeepsTheNameAndLeavesADestroyedObject)
{
    Ptr<Engine::SceneObject> door = Engine::SceneObject::Create("Door");
    // A second pointer to the first object is needed because Instantiate overwrites the pointer it
    // is given.
    const Ptr<Engine::SceneObject> original = door;
    Misc::Instantiate(door);
    EXPECT_NE(door, original);
    EXPECT_EQ(door->Name(), "Door");
    Engine::Destroy(door);
    // This remembers the destroyed object, so the check can tell an untouched pointer from one
    // that was replaced or cleared.
    const Ptr<Engine::SceneObject> gone = door;
    Misc::Instantiate(door);
    EXPECT_EQ(door, gone);
}

TEST_F(MiscTest, ParseEnumIsCaseSensitiveAndLogsOnlyWhenAsked)
{
    EXPECT_EQ(Misc::ParseEnum("French", ELanguage::English), ELanguage::French);
    // A name that does not match in case yields the default passed as second argument. Without the
    // third argument this happens silently.
    EXPECT_EQ(Misc::ParseEnum("french", ELanguage::English), ELanguage::English);
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(Misc::ParseEnum("french", ELanguage::English, true), ELanguage::English);
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(testing::EndsWith("Error - french is not found in MiscTests.ELanguage")));
}

TEST_F(MiscTest, GridIndicesAndPositions)
{
    struct Index
    {
        int i, j, width, height;
        bool ok;
        int idx;
    };
    // The index is i + j * width, so (2, 1) in a width of 3 gives 2 + 1 * 3 = 5. A height of -1
    // means unbounded rows: (0, 2) then gives 6. The last row would need (1 << 30) * 4 = 2^32,
    // which does not fit an int and must be refused rather than wrap to 0.
    for (const Index& c : std::vector<Index>{{2, 1, 3, 2, true, 5},
                                             {3, 0, 3, 2, false, -1},
                                             {0, 2, 3, 2, false, -1},
                                             {0, 2, 3, -1, true, 6},
                                             {0, -1, 3, -1, false, -1},
                                             {0, 1 << 30, 4, -1, false, -1}})
    {
        // Starting from 99 proves that a failed call writes -1 into the output instead of leaving
        // it alone.
        int idx = 99;
        EXPECT_EQ(Misc::GetElementIndex(idx, c.i, c.j, c.width, c.height), c.ok) << c.i << "," << c.j;
        EXPECT_EQ(idx, c.idx) << c.i << "," << c.j;
    }
    struct Position
    {
        int idx, width, height;
        bool ok;
        int i, j;
    };
    // This is the reverse mapping: 5 in a width of 3 gives i = 5 % 3 = 2 and j = 5 / 3 = 1. Index
    // 6 lands in row 2, outside a height of 2. A width of 0 has to be caught before the division.
    for (const Position& c : std::vector<Position>{
             {5, 3, -1, true, 2, 1}, {6, 3, 2, false, -1, -1}, {-1, 3, -1, false, -1, -1}, {4, 0, -1, false, -1, -1}})
    {
        int i = 99, j = 99;
        EXPECT_EQ(Misc::GetElementPosition(c.idx, i, j, c.width, c.height), c.ok) << c.idx;
        EXPECT_EQ(std::pair(i, j), std::pair(c.i, c.j)) << c.idx;
    }
}

TEST_F(MiscTest, GridCellsAreReadAndWrittenOnlyInAGridOfTheRightSize)
{
    std::vector<int> grid = {0, 1, 2, 3, 4, 5};
    int cell = -1;
    EXPECT_TRUE(Misc::GetElement(grid, cell, 2, 1, 3, 2));
    EXPECT_EQ(cell, 5);
    // A 2 by 2 grid needs 4 cells but the vector has 6, so the call fails although cell (0, 0)
    // exists, and the output is reset to 0.
    EXPECT_FALSE(Misc::GetElement(grid, cell, 0, 0, 2, 2));
    EXPECT_EQ(cell, 0);
    // Unbounded rows match no grid size, so they never index past the end.
    std::vector<int> empty;
    EXPECT_FALSE(Misc::GetElement(empty, cell, 0, 5, 3, 0));
    EXPECT_TRUE(Misc::SetElement(grid, 9, 0, 1, 3, 2));
    // With no height given the index would be 0 + 2 * 3 = 6, one past the last of the six cells.
    EXPECT_FALSE(Misc::SetElement(grid, 9, 0, 2, 3));
    EXPECT_THAT(grid, testing::ElementsAre(0, 1, 2, 9, 4, 5));

    std::vector<Ptr<Engine::TextAsset>> refs(4);
    Ptr<Engine::TextAsset> ref = Engine::New<Engine::TextAsset>("A", "");
    // The size fits and index 3 exists, but the cell holds a null pointer. That counts as a
    // failure, and the pointer passed in is cleared.
    EXPECT_FALSE(Misc::GetElement(refs, ref, 1, 1, 2, 2));
    EXPECT_TRUE(ref.IsNull());
}

TEST_F(MiscTest, TextHelpers)
{
    EXPECT_EQ(Misc::ComputeDifference("abc", "abd"), 1);
    EXPECT_EQ(Misc::ComputeDifference("abc", "abcde"), 2);
    // Accented letters count as one character: the two differ from plain letters in two places,
    // while their UTF-8 bytes would also differ in length.
    EXPECT_EQ(Misc::ComputeDifference("\u00e9t\u00e9", "ete"), 2);
    // One missing text gives the largest int minus one, so it ranks behind ordinary differences.
    // Two missing texts count as equal.
    EXPECT_EQ(Misc::ComputeDifference("abc", std::nullopt), 2147483646);
    EXPECT_EQ(Misc::ComputeDifference(std::nullopt, std::nullopt), 0);
    EXPECT_EQ(Misc::RemoveEndingNumChars("Enemy12"), "Enemy");
    EXPECT_EQ(Misc::RemoveEndingNumChars("123"), "");
    EXPECT_EQ(Misc::RemoveEndingNumChars("A1b"), "A1b");
    EXPECT_EQ(Misc::AbsoluteToProjectRelative("/home/dev/Game/Assets/UI/Menu.png"), "Assets/UI/Menu.png");
    // The cut is made at the first Assets folder, so a nested folder of the same name survives. A
    // path without one is returned unchanged.
    EXPECT_EQ(Misc::AbsoluteToProjectRelative("/x/Assets/a/Assets/b"), "Assets/a/Assets/b");
    EXPECT_EQ(Misc::AbsoluteToProjectRelative("UI/Menu.png"), "UI/Menu.png");
}

} // namespace MiscTests
