/*
 * Drives the static fade calls against a fader made from a template and checks when a fade starts,
 * how long it lasts and that its end action runs. MakeFader adds the component that sets the fader
 * up, after which FadeIn leads to black and FadeOut to a hidden fader. A fade that cannot start
 * still runs its end action, at once, so callers waiting for it go on. The fader's state is
 * static, so it has to be reset between cases and after each test.
 */
#include "game/app/BlackFader.h"

#include "engine/scene/Lifetime.h"
#include "engine/ui/Image.h"
#include "framework/assets/AssetManager.h"
#include "framework/assets/EResourcePath.h"
#include "framework/core/Finder.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiBuilder.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using VUDaza::BlackFader;

class BlackFaderTest : public QuorvaneTest::PlayerTest
{
protected:
    BlackFaderTest()
    {
        // The folder mapping and the canvas come before MakeFader, since the template is looked up
        // in that folder.
        QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::UI), "UI");
        QuorvaneTest::Ui::MakeCanvas("Canvas");
    }
    ~BlackFaderTest() override { BlackFader::ResetForTests(); }

    void MakeFader(bool startActive)
    {
        const Ptr<Engine::SceneObject> holder = Engine::SceneObject::Create("Fading");
        // The holder is inactive while the component is added, so m_StartActive already has its
        // value when the object is activated.
        holder->SetActive(false);
        m_Fader = holder->AddComponent<BlackFader>();
        m_Fader->m_StartActive = startActive;
        holder->SetActive(true);
        RunFrames(1);
    }
    static float Alpha()
    {
        return QBTools::Finder::FindComponent<Engine::Image>(BlackFader::FaderObject(), "Fader")->Color().a;
    }
    static bool Shown() { return BlackFader::FaderObject()->ActiveSelf(); }

    Ptr<BlackFader> m_Fader;
    int m_Ends = 0;
    // Counts end actions, which tells a fade that is still running (0) from one that was refused
    // or has finished (1).
    BlackFader::Action m_CountEnd = [this] { ++m_Ends; };
};

TEST_F(BlackFaderTest, AFadeRunsOnlyFromTheOtherSideAndOneAtATime)
{
    const struct
    {
        const char* what;
        bool fadeIn, startShown, running;
        bool starts;
    } cases[] = {
        {"in from clear", true, false, false, true},   {"in on black", true, true, false, false},
        {"in while fading", true, false, true, false}, {"out from black", false, true, false, true},
        {"out on clear", false, false, false, false},  {"out while fading", false, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Static state and the previous holder both go before a new fader is made, so no case
        // inherits the fade or the colour of the last one.
        BlackFader::ResetForTests();
        if (m_Fader) Engine::DestroyImmediate(m_Fader->GetSceneObject());
        MakeFader(c.startShown);
        m_Ends = 0;
        // The fade already under way gets an empty action, so m_Ends counts the second call alone.
        if (c.running) (c.fadeIn ? BlackFader::FadeIn : BlackFader::FadeOut)({}, 0.5f);
        m_Log.Clear();
        (c.fadeIn ? BlackFader::FadeIn : BlackFader::FadeOut)(m_CountEnd, 0.5f);
        EXPECT_EQ(m_Ends, c.starts ? 0 : 1) << "a refused fade ends at once";
        EXPECT_EQ(m_Log.Contains("BlackFader.FadeIn() failed - fader already in use!"), c.running);
        EXPECT_EQ(BlackFader::IsFading(), c.starts || c.running);
        // 40 frames of 1/64 s make 0.625 s, enough for a fade of 0.5 s to finish.
        RunFrames(40);
        EXPECT_EQ(m_Ends, 1);
        EXPECT_FALSE(BlackFader::IsFading());
        EXPECT_EQ(Shown(), c.fadeIn ? true : false) << "black after a fade in, hidden after a fade out";
        EXPECT_FLOAT_EQ(Alpha(), c.fadeIn ? 1.0f : (c.startShown ? 0.0f : 0.0f));
    }
}

TEST_F(BlackFaderTest, ALongFrameAdvancesAFadeByAThirtiethOfASecondOnly)
{
    MakeFader(false);
    BlackFader::FadeIn(m_CountEnd, 0.5f);
    RunFrames(14, 1.0f);
    EXPECT_TRUE(BlackFader::IsFading()) << "14 frames of 1 s make 14/30 s";
    EXPECT_LT(Alpha(), 1.0f);
    // Sixteen capped frames make 16/30 s, about 0.53 s, which passes the 0.5 s of the fade.
    // Without the cap the first frame of 1 s would have ended it.
    RunFrames(2, 1.0f);
    EXPECT_FALSE(BlackFader::IsFading());
    EXPECT_EQ(m_Ends, 1);
}

TEST_F(BlackFaderTest, WithoutItsObjectsTheFaderEndsEveryFadeAtOnce)
{
    MakeFader(false);
    BlackFader::FadeIn(m_CountEnd, 0.5f);
    RunFrames(2);
    Engine::Destroy(m_Fader->GetSceneObject());
    Engine::Destroy(BlackFader::FaderObject());
    RunFrames(1);
    EXPECT_EQ(m_Ends, 1) << "the fade cut short still ends";
    EXPECT_FALSE(BlackFader::FaderObject());
    EXPECT_FALSE(BlackFader::IsFading());
    BlackFader::FadeOut(m_CountEnd, 0.5f);
    BlackFader::FadeIn(m_CountEnd, 0.5f);
    // One end came from the fade cut short, and one more from each of the two calls made without a
    // fader.
    EXPECT_EQ(m_Ends, 3);
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
}

TEST_F(BlackFaderTest, AMissingTemplateLeavesNoFader)
{
    // Points the UI folder at a place without the template, replacing the mapping made in the
    // constructor.
    QBTools::AssetManager::AddFolder(Engine::Value(QBTools::EResourcePath::UI), "Nowhere");
    MakeFader(true);
    EXPECT_TRUE(m_Log.Contains("Common/BlackFader is invalid"));
    BlackFader::FadeIn(m_CountEnd, 0.5f);
    EXPECT_EQ(m_Ends, 1);
}

} // namespace
