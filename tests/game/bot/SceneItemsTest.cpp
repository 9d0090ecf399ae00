// The bot's kept lists of scene objects: after any change of the hierarchy they hold what a fresh
// walk of the scene gives, in the same order (the planner adds up what it meets in that order),
// and a change under one root does not walk the others again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/bot/SceneItems.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using engine::GameObject;
using SceneItemsTest = engine::testing::EngineTest;

void PickItems(GameObject& go, std::vector<GameObject*>& out) {
    if (go.GetName().rfind("item", 0) == 0)
        out.push_back(&go);
}

std::vector<GameObject*> Walked() {
    std::vector<GameObject*> out;
    engine::ForEachSceneObject([&](GameObject& go) { PickItems(go, out); });
    return out;
}

std::vector<GameObject*> Kept(SceneItems<GameObject*>& items) {
    std::vector<GameObject*> out;
    items.ForEach([&](GameObject* go) { out.push_back(go); });
    return out;
}

GameObject* Under(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(&parent->GetTransform());
    return go;
}

TEST_F(SceneItemsTest, AfterEachChangeTheListIsWhatAWalkGivesInItsOrder) {
    GameObject* map = GameObject::Create("Map");
    GameObject* gates = Under(map, "Gates");
    GameObject* item1 = Under(gates, "item1");
    GameObject* item2 = Under(gates, "item2");
    Under(map, "item3");
    GameObject* avatar = GameObject::Create("Avatar");
    Under(avatar, "leg");
    SceneItems<GameObject*> items(&PickItems);
    ASSERT_EQ(Kept(items), Walked());
    ASSERT_EQ(Kept(items).size(), 3u);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"an item moves to another root", [&] { item1->GetTransform().SetParent(&avatar->GetTransform()); }},
        {"siblings swap", [&] { item2->GetTransform().SetAsLastSibling(); }},
        {"a new root in front", [&] { Under(GameObject::Create("Early"), "item4"); }},
        {"an item destroyed",
         [&] {
             engine::Destroy(item2);
             engine::Engine::StepFrames(1);
         }},
        {"a copy of the map", [&] { engine::Instantiate(*map); }},
        {"a root made a child", [&] { avatar->GetTransform().SetParent(&map->GetTransform()); }},
        {"a whole root destroyed", [&] { engine::DestroyImmediate(map); }},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(Kept(items), Walked()) << c.change;
    }
}

TEST_F(SceneItemsTest, AChangeIsLookedAtAlongItsPathAlone) {
    GameObject* map = GameObject::Create("Map");
    for (int i = 0; i < 20; ++i)
        Under(map, "item" + std::to_string(i));
    GameObject* avatar = GameObject::Create("Avatar");
    GameObject* legs = Under(avatar, "Legs");
    for (int i = 0; i < 20; ++i)
        Under(Under(legs, "leg"), "bone");
    GameObject* pool = GameObject::Create("Pool");
    SceneItems<GameObject*> items(&PickItems);
    Kept(items);
    const long long picks = items.GetPicks();
    Kept(items);
    EXPECT_EQ(items.GetPicks(), picks);  // nothing changed: nothing looked at

    for (int step = 0; step < 10; ++step) {  // a leg planted and pooled again, and again
        GameObject* leg = Under(legs, "leg");
        Under(leg, "bone");
        EXPECT_EQ(Kept(items), Walked());
        leg->GetTransform().SetParent(&pool->GetTransform());
        EXPECT_EQ(Kept(items), Walked());
    }
    // Each step asks the new leg with its bone and the paths to it (avatar, legs; pool), about ten
    // objects, never the map's 21 objects nor the 40 of the other legs.
    EXPECT_LE(items.GetPicks(), picks + 10 * 10);
    GameObject* late = Under(map, "item99");
    EXPECT_EQ(Kept(items).back(), late);
}

}  // namespace
}  // namespace game
