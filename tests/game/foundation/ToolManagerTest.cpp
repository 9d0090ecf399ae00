/*
 * Checks a set of general helpers: switching child objects on and off, delayed actions, random and
 * weighted picks, number parsing and position arithmetic. Delayed work runs as coroutines on the
 * ToolManager singleton, so it advances only as the tests step frames, and stopping that object's
 * routines cancels it. Random helpers are tested with inputs that leave one possible result, or by
 * sorting what they return. The singleton base is tested through a small class that counts its
 * initialisations.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/foundation/MonoSingleton.h"
#include "game/foundation/ToolManager.h"
#include "game/foundation/VexaExtension.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

class CountedSingleton : public MonoSingleton<CountedSingleton> {
    POLYPOD_COMPONENT(CountedSingleton)
public:
    // Static, so it carries over from one test to the next; a test that reads it must set it to 0
    // first.
    static inline int initCalls = 0;
    void OnInit() override { ++initCalls; }
};

class ToolManagerTest : public engine::testing::EngineTest {
protected:
    // Children are added in order, so a child's index equals its name, and they start out active.
    engine::Transform& ParentWithChildren(int count) {
        auto* parent = engine::GameObject::Create("parent");
        for (int i = 0; i < count; ++i)
            engine::GameObject::Create(std::to_string(i))->GetTransform().SetParent(&parent->GetTransform());
        return parent->GetTransform();
    }
    // One character per child in index order, '1' for active. It reads the child's own flag, so
    // the parent's state doesn't matter.
    static std::string ActiveMask(const engine::Transform& parent) {
        std::string mask(static_cast<size_t>(parent.GetChildCount()), '0');
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            if (parent.GetChild(i)->GetGameObject().IsActiveSelf())
                mask[static_cast<size_t>(i)] = '1';
        }
        return mask;
    }
};

TEST_F(ToolManagerTest, SetAllChildActiveState) {
    struct Case {
        bool isActive;
        std::vector<int> values;
        std::string expected;
    };
    // The listed children get the opposite of isActive and the rest get isActive: true with {0, 4}
    // switches off the first and last, giving 01110.
    const Case cases[] = {
        {false, {2}, "00100"},   {true, {2}, "11011"},     {false, {}, "00000"},
        {true, {0, 4}, "01110"}, {false, {1, 7}, "01000"},  // an index past the children is ignored
    };
    for (const Case& c : cases) {
        engine::Transform& parent = ParentWithChildren(5);
        ToolManager::SetAllChildActiveState(parent, c.isActive, c.values);
        EXPECT_EQ(ActiveMask(parent), c.expected) << "isActive " << c.isActive;
    }
}

TEST_F(ToolManagerTest, SetSomeChildActiveState) {
    struct Case {
        bool isActive;
        int startIndex;
        std::string expected;
    };
    // Children from startIndex on get isActive and those before it the opposite: false with 2
    // gives 11000. A start at or past the end puts all five before it, so false gives 11111.
    const Case cases[] = {
        {false, 0, "00000"}, {false, 5, "11111"}, {false, 2, "11000"},
        {true, 2, "00111"},  {true, 0, "11111"},  {false, 9, "11111"},
    };
    for (const Case& c : cases) {
        engine::Transform& parent = ParentWithChildren(5);
        ToolManager::SetSomeChildActiveState(c.isActive, parent, c.startIndex);
        EXPECT_EQ(ActiveMask(parent), c.expected) << c.isActive << " " << c.startIndex;
    }
}

TEST_F(ToolManagerTest, DoActionRunsOnceNoEarlierThanItsDelay) {
    int runs = 0;
    double ranAfter = -1;
    const double start = engine::Time::GetTime();
    ToolManager::inst()->DoAction(0.5f, [&] {
        ++runs;
        ranAfter = engine::Time::GetTime() - start;
    });
    ASSERT_TRUE(FramesUntil([&] { return runs > 0; }, 2.0f));
    EXPECT_GE(ranAfter, 0.5 - 1e-6);
    // Time moves in steps of 1/60 s, so the action may come up to one frame late but not early;
    // 1e-6 allows for rounding.
    EXPECT_LE(ranAfter, 0.5 + 1.0 / 60 + 1e-6);
    // A further second, in which a repeating action would run again.
    Frames(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolManagerTest, DoActionWithoutDelayRunsOnTheNextFrame) {
    int runs = 0;
    ToolManager::inst()->DoAction([&] { ++runs; });
    // The action must not run inside the call itself, even without a delay.
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_EQ(runs, 1);
    ToolManager::inst()->DoAction(nullptr);  // an unset action is skipped
    Frames(1);
}

TEST_F(ToolManagerTest, StoppingItsRoutinesCancelsPendingActions) {
    int runs = 0;
    ToolManager::inst()->DoAction(0.5f, [&] { ++runs; });
    // The same kind of routine started by hand, so both ways of scheduling are covered by the
    // stop.
    ToolManager::inst()->StartCoroutine(ToolManager::IDoAction(0.3f, [&] { ++runs; }));
    // About 0.17 s, so both actions are still waiting when they're stopped. The 60 frames
    // afterwards pass both due times.
    Frames(10);
    ToolManager::inst()->StopAllCoroutines();
    Frames(60);
    EXPECT_EQ(runs, 0);
}

TEST_F(ToolManagerTest, SingletonIsCreatedOnceAndSurvivesSceneLoads) {
    CountedSingleton::initCalls = 0;
    CountedSingleton* first = CountedSingleton::inst();
    EXPECT_EQ(CountedSingleton::inst(), first);
    EXPECT_EQ(CountedSingleton::initCalls, 1);
    EXPECT_EQ(first->GetGameObject().GetName(), "CountedSingleton");

    ToolManager* tool = ToolManager::inst();
    EXPECT_EQ(tool->GetGameObject().GetName(), "ToolManager");
    // Objects kept across scene loads are roots of the persistent scene, so finding the
    // singleton's object there shows that it would be kept.
    const auto& kept = engine::SceneManager::GetPersistentScene().roots;
    EXPECT_NE(std::find(kept.begin(), kept.end(), &tool->GetGameObject()), kept.end());
}

TEST_F(ToolManagerTest, SingletonAdoptsAnInstanceAlreadyInTheScene) {
    CountedSingleton::initCalls = 0;
    // inst() must return this component and not create a second one, and OnInit must still run
    // exactly once.
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<CountedSingleton>();
    EXPECT_EQ(CountedSingleton::inst(), placed);
    EXPECT_EQ(CountedSingleton::initCalls, 1);
}

TEST_F(ToolManagerTest, DestroyObjDestroysAfterItsDelay) {
    auto* victim = engine::GameObject::Create("victim");
    // The Ref turns false once the object is destroyed, whereas the raw pointer can't tell. The
    // delay of 0.2 s is 12 frames: alive after 6, gone after 16.
    engine::Ref<engine::GameObject> ref(victim);
    ToolManager::inst()->DestroyObj(0.2f, victim);
    Frames(6);
    EXPECT_TRUE(ref);
    Frames(10);
    EXPECT_FALSE(ref);
}

TEST_F(ToolManagerTest, WeightedPicks) {
    // Repeated because the pick is random: an index with weight 0 must not come up in any of the
    // draws.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ToolManager::GetIndexByWeight(std::vector<int>{0, 5, 0}), 1);
    EXPECT_EQ(ToolManager::GetIndexByWeight(std::vector<int>{0, 0}), -1);
    EXPECT_TRUE(LogHas("1---1"));  // r is 1 with no weight: "1", "--", "-1"

    std::vector<int> weights{3, 0, 4, 2};
    // Asks for five but only three weights are above 0, so three indices come back. Each drawn
    // weight is set to 0 in the caller's own vector, so pass a copy if the weights are needed
    // again.
    std::vector<int> drawn = ToolManager::GetIndexByWeight(5, weights);
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 2, 3}));  // never the zero weight, never twice
    EXPECT_EQ(weights, (std::vector<int>{0, 0, 0, 0}));

    EXPECT_EQ(ToolManager::GetIndexByProbability({0.0f, 0.0f, 1.0f}), 2);
}

TEST_F(ToolManagerTest, RandomsAreDistinctAndTooFewIsReported) {
    std::vector<int> r = ToolManager::getRandoms(4, 10, 20);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(std::set<int>(r.begin(), r.end()).size(), 4u);
    for (int v : r) {
        // The lower bound can be drawn, the upper one can't.
        EXPECT_GE(v, 10);
        EXPECT_LT(v, 20);
    }
    // Has to come before the next call, since the captured log keeps growing.
    EXPECT_FALSE(LogHas("参数不对！"));
    // Five distinct numbers don't fit into 0 to 2, so the call reports it and returns the whole
    // range; the order is random, hence the sort.
    r = ToolManager::getRandoms(5, 0, 3);
    EXPECT_TRUE(LogHas("参数不对！"));
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r, (std::vector<int>{0, 1, 2}));
}

TEST_F(ToolManagerTest, ExtremesAndParsing) {
    // The result is an index and not the value: the first of equal extremes, or -1 when no element
    // differs from the others, as with a single one.
    EXPECT_EQ(ToolManager::GetMaxValue(std::vector<int>{1, 5, 5, 2}), 1);
    EXPECT_EQ(ToolManager::GetMaxValue(std::vector<int>{4, 4}), -1);
    EXPECT_EQ(ToolManager::GetMaxValue(std::vector<int>{4}), -1);
    EXPECT_EQ(ToolManager::GetMinValue(std::vector<float>{3, 1, 2, 1}), 1);
    EXPECT_EQ(ToolManager::GetMaxValue(std::vector<int64_t>{1, 5000000000LL}), 1);

    EXPECT_EQ(ToolManager::GetListIntByStr("1,,2,3", ','), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ToolManager::GetListFloatByStr("1.5|2", '|'), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(LogErrors(), 0);
    // Unlike the integer parser, which drops an empty field silently, this keeps a 0 in its place
    // and logs an error, here once for the empty field and once for "x".
    EXPECT_EQ(ToolManager::GetListFloatByStr("1,,x", ','), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(LogErrors(), 2);
}

TEST_F(ToolManagerTest, PositionHelpersKeepTheOtherAxes) {
    auto* parent = engine::GameObject::Create("p");
    parent->GetTransform().SetPosition({0, 10, 0});
    auto* node = engine::GameObject::Create("n");
    node->GetTransform().SetParent(&parent->GetTransform(), false);
    node->GetTransform().SetLocalPosition({1, 2, 3});

    // The node's world y is 10 + 2 = 12 and stays so, as the 99 is ignored.
    VexaExtension::SetXZ(node->GetTransform(), engine::Vector3{7, 99, 8});
    EXPECT_EQ(node->GetTransform().GetPosition(), (engine::Vector3{7, 12, 8}));
    VexaExtension::SetLocalY(node->GetTransform(), 5);
    EXPECT_EQ(node->GetTransform().GetPosition(), (engine::Vector3{7, 15, 8}));
    // Sets the world height, so the local one becomes 1 - 10 = -9.
    VexaExtension::SetY(node->GetTransform(), 1);
    EXPECT_EQ(node->GetTransform().GetLocalPosition(), (engine::Vector3{7, -9, 8}));
    EXPECT_FLOAT_EQ(VexaExtension::DistanceXZ({0, 5, 0}, {3, -2, 4}), 5.0f);
    // The path starts at the first argument: 5 to the first point and 6 to the second make 11,
    // which at speed 2 takes 5.5.
    EXPECT_FLOAT_EQ(ToolManager::GetMoveTime({0, 0, 0}, 2.0f, {{3, 0, 4}, {3, 0, 10}}), 5.5f);
}

}  // namespace
}  // namespace game
