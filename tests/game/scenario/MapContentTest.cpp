// The shipped maps keep the contract the level code relies on, and their lengths fit the curve.
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RagdollPuppet.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/TriggerItem.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

class MapContentTest : public ScenarioFixture {};

TEST_F(MapContentTest, EveryMapHasItsBossFinishAndRangeAndALengthOf25To45Seconds) {
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("Map/L" + std::to_string(n));
        engine::GameObject* map = engine::Resources::Load("Map/L" + std::to_string(n));
        ASSERT_NE(map, nullptr);
        engine::Transform* boss = map->GetTransform().Find("Reward/BossPuppet");
        ASSERT_NE(boss, nullptr);
        // Map 1 stays loadable with the runner core alone, so its boss is built in place.
        if (n > 1) {
            EXPECT_NE(boss->GetGameObject().GetComponentInChildren<engine::RagdollPuppet>(true), nullptr);
        }
        float finishZ = -1.0f;
        bool startRange = false;
        for (TriggerItem* item : map->GetComponentsInChildren<TriggerItem>(true)) {
            const float z = item->GetTransform().GetPosition().z;
            if (item->ItemType == TriggerType::End)
                finishZ = z;
            if (item->ItemType == TriggerType::MoveRange && z == 0.0f && item->Value > 2.0f)
                startRange = true;
        }
        EXPECT_TRUE(startRange) << "no lateral range at the start line";
        // The avatar starts at Z 0 and walks at 5 units a second.
        EXPECT_GE(finishZ / 5.0f, 25.0f);
        EXPECT_LE(finishZ / 5.0f, 45.0f);
        for (AIPlayer* rival : map->GetComponentsInChildren<AIPlayer>(true)) {
            engine::Transform* points = rival->GetTransform().Find("Points");
            ASSERT_NE(points, nullptr);
            EXPECT_GE(points->GetChildCount(), rival->InitNum + 2) << rival->GetGameObject().GetName();
            EXPECT_NE(rival->GetTransform().Find("EndPoint"), nullptr);
        }
    }
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace game::testing
