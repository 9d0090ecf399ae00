// The arena's scenery tentacles: they grow out once, reach the tip their last bone was authored at,
// and stop growing while hidden.
#include "game/freeroam/FreeTentacle.h"
#include "tests/game/freeroam/FreeRoamTest.h"

namespace game::testing {
namespace {

class FreeTentacleTest : public FreeRoamTest {};

TEST_F(FreeTentacleTest, GrowsOutToItsAuthoredTipInAQuarterSecond) {
    engine::GameObject* tpl = engine::Resources::Load("FreeRoam/FreeTentacle");
    ASSERT_NE(tpl, nullptr);
    const engine::Vector3 authoredTip = tpl->GetTransform().Find("Bones")->GetChild(16)->GetPosition();
    engine::GameObject* go = engine::Instantiate(*tpl);
    go->GetTransform().SetPosition({5.0f, 2.0f, 1.0f});
    FreeTentacle* t = go->GetComponent<FreeTentacle>();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Bones.size(), 16u);
    Frames(1);
    EXPECT_LT(t->Scale, 0.2f);
    const engine::Vector3 tip = engine::Vector3(5.0f, 2.0f, 1.0f) + authoredTip;
    EXPECT_LT(engine::Distance(t->Tip, tip), 1e-4f);
    Frames(15);
    EXPECT_NEAR(t->Scale, 1.0f, 1e-5f);
    EXPECT_LT(engine::Distance(t->Bones.back()->GetPosition(), tip), 0.05f) << "fully out, on its tip";
    EXPECT_LT(engine::Distance(t->Points.front()->GetPosition(), go->GetTransform().GetPosition()), 1e-4f);
    // The arch rises above the root like the monster's legs.
    EXPECT_GT(t->Points[1]->GetPosition().y, 2.0f);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(FreeTentacleTest, HidingItStopsTheGrowth) {
    engine::GameObject* go = engine::Instantiate(*engine::Resources::Load("FreeRoam/FreeTentacle"));
    FreeTentacle* t = go->GetComponent<FreeTentacle>();
    Frames(3);
    const float grown = t->Scale;
    ASSERT_GT(grown, 0.0f);
    ASSERT_LT(grown, 1.0f);
    go->SetActive(false);
    Frames(30);
    EXPECT_EQ(t->Scale, grown);
}

}  // namespace
}  // namespace game::testing
