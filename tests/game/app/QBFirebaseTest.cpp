/*
 * Exercises the topic registry, whose static calls reach a JSON file only while an instance lives
 * on a root object. Adding the component publishes it as the shared instance and creates or reads
 * the file. Later registrations log a line and, when asked to save, update the stored value. The
 * tests compare what IsTopicRegistered answers with what is on disk.
 */
#include "game/app/QBFirebase.h"

#include "engine/io/FileSystem.h"
#include "framework/core/CheatActivator.h"
#include "framework/core/QBLog.h"
#include "framework/data/files/IO.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace
{

using VUDaza::QBFirebase;
using ETopic = VUDaza::QBFirebase::ETopic;

class QBFirebaseTest : public QuorvaneTest::TestEnvironment
{
protected:
    QBFirebaseTest() { QBTools::QBLog::EnableLogType(QBFirebase::c_Tag, true); }
    ~QBFirebaseTest() override
    {
        // The components go first, so that a living registry releases its developer-mode handler
        // before the static state is reset.
        if (m_Root) m_Root->ClearQBComponents();
        QBFirebase::ResetForTests();
    }

    std::string SavePath() const { return m_DataDir.File("Saves/QBFirebase.json"); }
    // The stored value of a key of the file on disk.
    int Stored(const std::string& key) const
    {
        // A key is stored as an object such as {"Rev": 0, "Value": 1}, and only Value is returned.
        // An unknown key makes at() throw, which fails the test.
        std::string text;
        EXPECT_TRUE(QBTools::IO::LoadFile(SavePath(), text));
        return nlohmann::json::parse(text).at(key).at("Value").get<int>();
    }

    Engine::Ptr<QBFirebase> AddRegistry() { return m_Root->AddQBComponent<QBFirebase>(); }

    Engine::Ptr<QBTools::QBObject> m_Root = Engine::Ptr<QBTools::QBObject>(Engine::New<QBTools::QBObject>());
};

TEST_F(QBFirebaseTest, WithoutARegistryTheTopicsFileIsNeverWritten)
{
    QBFirebase::RegisterTopic(true, ETopic::Cheat);
    QBFirebase::RegisterTopic("News", false, true);
    // News answers false here although a new file would hold 1 for it: without a registry the
    // defaults do not apply.
    EXPECT_FALSE(QBFirebase::IsTopicRegistered(ETopic::News));
    EXPECT_FALSE(Engine::FileSystem::Exists(m_DataDir.File("Saves")));
    EXPECT_THAT(
        m_Log.Texts(),
        testing::ElementsAre(testing::EndsWith("QBFirebase - RegisterTopic - topic: Cheat - b: True - save: True"),
                             testing::EndsWith("QBFirebase - RegisterTopic - topic: News - b: False - save: True")));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(QBFirebaseTest, TheRegistryKeepsItsTopicsInItsFile)
{
    const auto registry = AddRegistry();
    EXPECT_EQ(QBFirebase::s_Instance(), registry);
    EXPECT_TRUE(m_Log.Contains("QBFirebase - QBFirebase.Initialize()"));
    ASSERT_TRUE(Engine::FileSystem::Exists(SavePath())) << "created at once";
    // A new file starts with News on and Cheat off.
    EXPECT_EQ(Stored("News"), 1);
    EXPECT_EQ(Stored("Cheat"), 0);
    EXPECT_TRUE(QBFirebase::IsTopicRegistered(ETopic::News));
    EXPECT_FALSE(QBFirebase::IsTopicRegistered(ETopic::Cheat));

    QBFirebase::RegisterTopic(false, ETopic::Count);
    EXPECT_TRUE(m_Log.Contains("RegisterTopic - topic: News - b: False - save: True")) << "Count stands for News";
    EXPECT_FALSE(QBFirebase::IsTopicRegistered(ETopic::News));
    EXPECT_EQ(Stored("News"), 0);

    // With saving off the call is logged but does not change the answer for Cheat. The same topic
    // with saving on, just below, writes 1.
    QBFirebase::RegisterTopic("Cheat", true, false);
    EXPECT_FALSE(QBFirebase::IsTopicRegistered(ETopic::Cheat)) << "not saved";
    QBFirebase::RegisterTopic(true, ETopic::Cheat);
    EXPECT_EQ(Stored("Cheat"), 1);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(QBFirebaseTest, ALaterRegistryReadsTheStoredTopicsAndASecondOneStaysOff)
{
    // The stored values are the reverse of the defaults, News 0 and Cheat 1, so the answers below
    // can only come from the file.
    m_DataDir.Write("Saves/QBFirebase.json",
                    R"({"FileRevision": {"Rev": 0, "Value": 0}, "News": {"Rev": 0, "Value": 0},
                        "Cheat": {"Rev": 0, "Value": 1}})");
    const auto registry = AddRegistry();
    EXPECT_FALSE(QBFirebase::IsTopicRegistered(ETopic::News));
    EXPECT_TRUE(QBFirebase::IsTopicRegistered(ETopic::Cheat));

    // The second registry switches itself off before it initialises: the shared instance stays the
    // first, and the initialise line is logged once.
    const auto second = AddRegistry();
    EXPECT_FALSE(second->QBActive());
    EXPECT_EQ(QBFirebase::s_Instance(), registry);
    EXPECT_EQ(m_Log.Count("QBFirebase.Initialize()"), 1);

    // The registry follows the developer mode while it lives, and lets go of it when it goes.
    const size_t handlers = QBTools::CheatActivator::OnCheatActivated().Count();
    m_Root->RemoveQBComponent(registry);
    EXPECT_FALSE(QBFirebase::s_Instance());
    EXPECT_EQ(QBTools::CheatActivator::OnCheatActivated().Count(), handlers - 1);

    // With the shared instance gone, a new registry can take its place in the same run and reads
    // the stored Cheat value again.
    const auto third = AddRegistry();
    EXPECT_TRUE(third->QBActive());
    EXPECT_TRUE(QBFirebase::IsTopicRegistered(ETopic::Cheat));
    EXPECT_TRUE(m_Log.Errors().empty()) << "the keys are declared once";
}

} // namespace
