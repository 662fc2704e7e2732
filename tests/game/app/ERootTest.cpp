/*
 * Checks that the values of an enum can stand for scene roots by name. The finder turns
 * ERoot::Canvas into a lookup of the object "Canvas", and creates or removes a root the same way.
 */
#include "game/app/Const.h"

#include "framework/core/Finder.h"
#include "tests/support/TestEnvironment.h"

namespace
{

using QBTools::Finder;
using VUDaza::Const::ERoot;

class ERootTest : public QuorvaneTest::PlayerTest
{
protected:
    ~ERootTest() override { Finder::ResetForTests(); }
};

TEST_F(ERootTest, TheMembersAreNamedRootReferences)
{
    EXPECT_EQ(static_cast<int>(ERoot::Game), 0);
    EXPECT_EQ(static_cast<int>(ERoot::Canvas), 1);
    EXPECT_EQ(Engine::Value(ERoot::Canvas).TypeName(), "VUDaza.Const.ERoot");

    const auto canvas = Engine::SceneObject::Create("Canvas");
    // The object was made by its plain name, yet the enum value finds that very node.
    EXPECT_EQ(Finder::FindRoot(ERoot::Canvas).Get(), &canvas->GetNode());
    const Finder::NodePtr game = Finder::CreateRoot(ERoot::Game);
    EXPECT_EQ(game->Name(), "Game");
    EXPECT_EQ(Finder::FindRoot(ERoot::Game), game);
    Finder::RemoveRoot(ERoot::Game);
    // The first call drops the reference, so the second finds none and logs a message instead of
    // failing.
    Finder::RemoveRoot(ERoot::Game);
    EXPECT_TRUE(m_Log.Contains("RemoveRoot(Game): Root is not referenced"));
}

} // namespace
