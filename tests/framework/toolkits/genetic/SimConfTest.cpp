#include "framework/toolkits/genetic/SimConf.h"

#include "engine/runtime/HeadlessBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Gui.h"
#include "framework/input/GUIHelper.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace QBTools;
using namespace QBTools::ZivuvOZ;
using Engine::Vector2;

namespace
{

// Draws the settings panel in the immediate-mode pass.
class SettingsPanel : public Engine::Behaviour
{
public:
    void OnImmediateGui() override { conf->DebugGui(nullptr); }
    Engine::Ptr<SimConf> conf = Engine::New<SimConf>();
};

// A 1000 x 480 screen: the panel's 24 rows are 20 pixels high.
class SimConfTest : public QuorvaneTest::PlayerTest
{
protected:
    SimConfTest()
    {
        GUIHelper::ResetForTests();
        Engine::Gui::ResetForTests();
        Backend().SetScreenSize(1000, 480);
        m_Panel = Engine::SceneObject::Create("Panel")->AddComponent<SettingsPanel>();
        RunFrames(1);
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        const Engine::GuiDrawList& list = Engine::Gui::DrawList();
        for (const Engine::GuiDrawCommand& c : list.Commands())
            if (c.kind == Engine::GuiDrawKind::Text) texts.emplace_back(list.Text(c));
        return texts;
    }
    // Presses and lets go at a share of the slider in cell (i, j) of the panel's grid.
    void Slide(int i, int j, float share)
    {
        GUIHelper::SetItemCount(GUIHelper::EItemCount::W05_H24);
        const Engine::Rect track = GUIHelper::CellRect(i, j);
        GUIHelper::RevertItemCount();
        const float thumb = Engine::Gui::Skin().sliderThumbWidth;
        Backend().MouseMove(Vector2(track.x + thumb / 2 + (track.width - thumb) * share, 480 - track.Center().y));
        Backend().MouseDown(0);
        RunFrames(1);
        Backend().MouseUp(0);
        RunFrames(1);
    }

    Engine::Ptr<SettingsPanel> m_Panel;
};

TEST_F(SimConfTest, PanelShowsTheSettingsAndTheChildrenPerGeneration)
{
    EXPECT_THAT(Texts(), testing::IsSupersetOf({"GenomePerMatch", "5", "MutationRate", "0.02", "FinalChildCount: ",
                                                "2000", "MatchCount", "20", "ChildPerMatch", "100", "MinMatchRange",
                                                "MaxMatchRange", "ResearchAxisDif", "0.1", "AgentCount", "1500"}));
    EXPECT_TRUE(m_Log.Errors().empty());
    // The grid the panel found is back.
    EXPECT_EQ(GUIHelper::ItemCount(), Vector2(3, 5));
}

TEST_F(SimConfTest, SlidersChangeTheSettings)
{
    Slide(2, 20, 1.0f); // MatchCount's slider, at its right end
    EXPECT_EQ(m_Panel->conf->MatchCount(), 500);
    Slide(1, 23, 0.0f); // MutationRate's, at its left end
    EXPECT_EQ(m_Panel->conf->MutationRate(), 0.0f);
    Slide(2, 23, 0.5f); // ChildPerMatch's, halfway
    EXPECT_NEAR(m_Panel->conf->ChildPerMatch(), 500, 2);
    RunFrames(1);
    EXPECT_THAT(Texts(), testing::Contains(std::to_string(500 * m_Panel->conf->ChildPerMatch())));
}

} // namespace
