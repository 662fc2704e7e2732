/*
 * Exercises singletons that are made on first request: the request finds the creator registered
 * for the type, runs it, stores the result and initialises it once. Small test types cover a
 * request nested in Initialize, a creator that asks for its own type and a type with no creator,
 * while the framework's own managers cover the built-in registrations and the scene objects they
 * own. The creator tables and the scene roots belong to the process, so the fixture resets both
 * after each test.
 */
#include "framework/core/SingletonConstructor.h"

#include "framework/core/CheatActivator.h"
#include "framework/core/Singleton.h"
#include "framework/input/Uninput.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using Engine::Ptr;

namespace SingletonTests
{

// Requests itself from its Initialize: the nested request must get this very, not yet initialised, instance.
class Probe : public Singleton<Probe>
{
public:
    // The count lasts for the whole process and is not reset by the fixture, so the check for
    // exactly 1 holds as long as a single test creates this type.
    static int& Initializations()
    {
        static int count = 0;
        return count;
    }
    void Initialize() override
    {
        ++Initializations();
        // Works because the instance is stored before Initialize runs; otherwise this request
        // would start another creation.
        nested = Singleton<Probe>::Instance();
        initialized = true;
    }
    static Ptr<QBObject> Create() { return Engine::New<Probe>(); }

    Ptr<Probe> nested;
    bool initialized = false;
};

// Its creator requests its own type.
class SelfRequester : public Singleton<SelfRequester>
{
public:
    static Ptr<QBObject> Create()
    {
        // This request comes before an instance exists. Its result is kept in a static so that the
        // test can look at it afterwards.
        inner() = Singleton<SelfRequester>::Instance();
        return Engine::New<SelfRequester>();
    }
    static Ptr<SelfRequester>& inner()
    {
        static Ptr<SelfRequester> requested;
        return requested;
    }
};

class Unregistered : public Singleton<Unregistered>
{
};

class SingletonConstructorTest : public QuorvaneTest::PlayerTest
{
protected:
    ~SingletonConstructorTest() override
    {
        SingletonConstructor::ResetForTests();
        Finder::ResetForTests();
    }
};

TEST_F(SingletonConstructorTest, TheFirstRequestRegistersTheBuiltInCreatorsInOrderOnce)
{
    // Both switches must be on before the first request, because the registration lines are
    // written during it.
    SingletonConstructor::EnableLog(true);
    QBLog::EnableLogType("Info", true);
    const Ptr<Uninput> input = Singleton<Uninput>::Instance();
    EXPECT_EQ(Singleton<Uninput>::Instance(), input);
    EXPECT_TRUE(input);
    // Each text is cut to start at "SingletonConstructor", which drops whatever the log puts in
    // front. A line without that word would make substr throw, so no other output may occur here.
    std::vector<std::string> lines;
    for (const auto& text : m_Log.Texts())
        lines.push_back(text.substr(text.find("SingletonConstructor")));
    // Seven registrations and one creation: the second request for Uninput adds no line.
    EXPECT_THAT(lines, testing::ElementsAre("SingletonConstructor : 'QBTools.AssetManager' constructor added.",
                                            "SingletonConstructor : 'QBTools.ControllerManager' constructor added.",
                                            "SingletonConstructor : 'QBTools.Uninput' constructor added.",
                                            "SingletonConstructor : 'QBTools.Sound.SoundManager' constructor added.",
                                            "SingletonConstructor : 'QBTools.MusicManager' constructor added.",
                                            "SingletonConstructor : 'QBTools.ContextManager' constructor added.",
                                            "SingletonConstructor : 'QBTools.CheatActivator' constructor added.",
                                            "SingletonConstructor : 'QBTools.Uninput' instance created."));
}

TEST_F(SingletonConstructorTest, InitializeRunsOnceAndANestedRequestGetsTheInstanceBeingInitialised)
{
    SingletonConstructor::PushCreatorTable(typeid(Probe), &Probe::Create);
    const Ptr<Probe> probe = Singleton<Probe>::Instance();
    EXPECT_TRUE(probe->initialized);
    EXPECT_EQ(probe->nested, probe);
    EXPECT_EQ(Singleton<Probe>::Instance(), probe);
    EXPECT_EQ(Probe::Initializations(), 1);
    // The instance holds a handle to itself; clearing it breaks that cycle before the tables are
    // reset.
    probe->nested = nullptr;
}

// The outer request runs Create, whose inner request gets null and logs the one error; Create then
// continues and the outer request receives its object. A later request finds that object stored.
TEST_F(SingletonConstructorTest, ACreatorRequestingItsOwnTypeGetsNoneInsteadOfRecursing)
{
    SingletonConstructor::PushCreatorTable(typeid(SelfRequester), &SelfRequester::Create);
    const Ptr<SelfRequester> made = Singleton<SelfRequester>::Instance();
    EXPECT_TRUE(made);
    EXPECT_TRUE(SelfRequester::inner().IsNull());
    EXPECT_EQ(Singleton<SelfRequester>::Instance(), made);
    EXPECT_THAT(m_Log.Errors(),
                testing::ElementsAre(testing::HasSubstr("'SingletonTests.SelfRequester' was requested by its own "
                                                        "creator; no second instance is made.")));
}

// A failed request is not remembered, so each one logs its two lines again: 2 errors after the
// first, 4 after the second. The text is checked on the first line of the newest pair.
TEST_F(SingletonConstructorTest, ATypeWithoutCreatorLogsTwoErrorLinesAtEveryRequest)
{
    for (int request = 1; request <= 2; ++request)
    {
        EXPECT_TRUE(Singleton<Unregistered>::Instance().IsNull());
        const auto errors = m_Log.Errors();
        ASSERT_EQ(errors.size(), 2u * request);
        EXPECT_THAT(errors[errors.size() - 2],
                    testing::EndsWith("Error - Contructor of type 'SingletonTests.Unregistered' has not been defined "
                                      "into SingletonConstructor tables. You may need to use function "
                                      "PushCreatorTable()."));
    }
}

// The direct call finds no registration, so it warns, registers the creator and returns an object
// that is not stored. Instance() therefore makes another one, and from then on CreateInstance()
// returns the stored object without a second warning.
TEST_F(SingletonConstructorTest, ACreatorCalledDirectlyWarnsOnceAndRegistersItself)
{
    const Ptr<QBObject> loose = CheatActivator::CreateInstance();
    EXPECT_TRUE(loose);
    EXPECT_TRUE(SingletonConstructor::ContainsConstructor(typeid(CheatActivator)));
    const Ptr<CheatActivator> stored = Singleton<CheatActivator>::Instance();
    EXPECT_NE(stored.Get(), loose.Get());
    EXPECT_EQ(CheatActivator::CreateInstance(), stored);
    EXPECT_EQ(m_Log.Count("CheatActivator.CreateInstance() was called without being defined in SingletonCreator "
                          "tables. This function is not meant to be used directly!"),
              1);
}

TEST_F(SingletonConstructorTest, AManagerOwnsANamedSceneObjectUnderCoreSystems)
{
    const Ptr<Uninput> input = Singleton<Uninput>::Instance();
    const Ptr<Engine::SceneObject> holder = input->SceneObject();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Name(), "Uninput");
    EXPECT_EQ(holder->Parent()->Name(), "CoreSystems");
    EXPECT_EQ(Finder::FindRoot("Uninput").Get(), &holder->GetNode());

    input->Shutdown();
    EXPECT_FALSE(holder);
    EXPECT_TRUE(input->SceneObject().IsNull());
    Finder::RemoveRoot("Uninput");
    // The complaint shows that Shutdown had already taken the root out of the Finder; the holder
    // went with it, as its handle now tests false.
    EXPECT_EQ(m_Log.Count("RemoveRoot(Uninput): Root is not referenced"), 1);
}

} // namespace SingletonTests
