// The parts of the map-menu icons: the completion gauge through its material threshold.

#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/Filler.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using VUDaza::Filler;

class FillerTest : public QuorvaneTest::PlayerTest
{
};

TEST_F(FillerTest, TheThresholdDrivesTheOwnMaterialAndHidesAnEmptyGauge)
{
    const auto obj = Engine::SceneObject::Create("Filler");
    const auto renderer = obj->AddComponent<Engine::SpriteRenderer>();
    const auto shared = renderer->SharedMaterial();
    const auto filler = obj->AddComponent<Filler>();
    ASSERT_TRUE(filler->Material());
    EXPECT_NE(filler->Material(), shared) << "its own instance";
    EXPECT_FALSE(renderer->Enabled()) << "empty at creation";
    struct Case
    {
        float alpha;
        bool shown;
    };
    for (const Case c : {Case{0.4f, true}, Case{0.0f, false}, Case{1.0f, true}, Case{-0.5f, false}})
    {
        filler->SetAlphaTest(c.alpha);
        EXPECT_EQ(filler->Material()->GetFloat(Filler::c_AlphaTest), c.alpha);
        EXPECT_EQ(renderer->Enabled(), c.shown) << c.alpha;
    }
    filler->SetColor(Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(renderer->Color(), Engine::Color(1, 0, 0, 1));
}

TEST_F(FillerTest, WithoutARendererEveryCallIsIgnored)
{
    const auto filler = Engine::SceneObject::Create("Bare")->AddComponent<Filler>();
    EXPECT_TRUE(m_Log.Contains("Filler.SpriteRenderer is invalid"));
    filler->SetAlphaTest(0.5f);
    filler->SetColor(Engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(filler->Material());
}

} // namespace
