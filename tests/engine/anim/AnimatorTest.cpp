#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float AngleTo(const Quaternion& q, const Vector3& euler) {
    return Angle(q, Euler(euler));
}

class AnimatorTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimComponents();
        dir = fs::path(::testing::TempDir()) / ("polypod_anim_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    /// Instantiates a prefab written as JSON; the test fails when it does not load.
    GameObject* Spawn(const std::string& json) {
        fs::path file = dir / "Prefab.json";
        std::ofstream(file) << json;
        GameObject* prefab = LoadPrefabFile(file.string());
        EXPECT_NE(prefab, nullptr);
        return prefab ? Instantiate(*prefab) : nullptr;
    }
    fs::path dir;
};

// A crate whose lid swings open on "IsOpen", as content defines it.
constexpr const char* kCrate = R"({
  "name": "Box",
  "components": [{"type": "Animator",
    "Parameters": [{"Name": "IsOpen", "Type": "Bool"}],
    "Clips": [{"Name": "Open", "Tracks": [
      {"Path": "Lid", "Property": "localRotation", "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [-100, 0, 0]}]},
      {"Path": "Lid", "Property": "localPosition", "Keys": [{"Time": 0, "Value": [0, 1, 0]}, {"Time": 0.5, "Value": [0, 1.5, -0.5]}]}]}],
    "States": [
      {"Name": "Closed", "Transitions": [{"To": "Open", "Duration": 0, "Conditions": [{"Parameter": "IsOpen", "Mode": "If"}]}]},
      {"Name": "Open", "Clip": "Open"}],
    "DefaultState": "Closed"}],
  "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]
})";

TEST_F(AnimatorTest, CrateLidOpensOnIsOpen) {
    GameObject* box = Spawn(kCrate);
    ASSERT_NE(box, nullptr);
    auto* animator = box->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Transform* lid = box->GetTransform().Find("Lid");
    Frames(10);
    EXPECT_EQ(animator->GetCurrentStateName(), "Closed");
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    ExpectNear(lid->GetLocalPosition(), {0, 1, 0});

    animator->SetBool("IsOpen", true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    Frames(15);  // 0.25 s into the clip
    ExpectNear(lid->GetLocalPosition(), {0, 1.25f, -0.25f});
    EXPECT_LT(AngleTo(lid->GetLocalRotation(), {-50, 0, 0}), 0.5f);
    Frames(30);  // past its end: a clamped clip holds its last key
    ExpectNear(lid->GetLocalPosition(), {0, 1.5f, -0.5f});
    EXPECT_LT(AngleTo(lid->GetLocalRotation(), {-100, 0, 0}), 0.5f);
    EXPECT_EQ(LogErrors(), 0);
}

// A person: idle bob, a walk cycle paced by "Speed", and a fall on "IsDead" from any state.
constexpr const char* kPerson = R"({
  "name": "AI",
  "children": [{"name": "Model", "components": [{"type": "Animator",
    "Parameters": [{"Name": "Speed", "Type": "Float"}, {"Name": "IsDead", "Type": "Bool"}],
    "Clips": [
      {"Name": "Idle", "Loop": true, "Tracks": [{"Path": "Body", "Property": "localPosition",
        "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [0, 0.1, 0]}, {"Time": 1, "Value": [0, 0, 0]}]}]},
      {"Name": "Walk", "Loop": true, "Tracks": [{"Path": "Body", "Property": "localRotation",
        "Keys": [{"Time": 0, "Value": [0, 0, -10]}, {"Time": 0.5, "Value": [0, 0, 10]}, {"Time": 1, "Value": [0, 0, -10]}]}]},
      {"Name": "Fall", "Tracks": [{"Path": "Body", "Property": "localRotation",
        "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.4, "Value": [90, 0, 0]}]}]}],
    "States": [
      {"Name": "Idle", "Clip": "Idle", "Transitions": [{"To": "Walk", "Duration": 0.2, "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 0.1}]}]},
      {"Name": "Walk", "Clip": "Walk", "SpeedParameter": "Speed", "Speed": 0.4,
       "Transitions": [{"To": "Idle", "Duration": 0.2, "Conditions": [{"Parameter": "Speed", "Mode": "Less", "Threshold": 0.1}]}]},
      {"Name": "Dead", "Clip": "Fall"}],
    "AnyState": [{"To": "Dead", "Duration": 0.1, "Conditions": [{"Parameter": "IsDead", "Mode": "If"}]}]}],
    "children": [{"name": "Body"}]}]
})";

TEST_F(AnimatorTest, PersonWalksBySpeedAndFallsOnIsDead) {
    GameObject* person = Spawn(kPerson);
    ASSERT_NE(person, nullptr);
    Transform* model = person->GetTransform().Find("Model");
    Transform* body = person->GetTransform().Find("Model/Body");
    auto* animator = model->GetGameObject().GetComponent<Animator>();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");  // the first state when none is named
    Frames(30);
    ExpectNear(body->GetLocalPosition(), {0, 0.1f, 0});

    animator->SetFloat("Speed", 2.5f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_TRUE(animator->IsInTransition());
    Frames(6);  // half way through the blend: the bob is fading out, the sway fading in
    EXPECT_GT(body->GetLocalPosition().y, 0.02f);
    EXPECT_LT(body->GetLocalPosition().y, 0.08f);
    Frames(6);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectNear(body->GetLocalPosition(), {0, 0, 0});  // Idle's track returns to the rest pose
    // Walk plays at 0.4 x Speed = 1 clip second per second: 12 frames after entering, 0.2 s in.
    EXPECT_LT(AngleTo(body->GetLocalRotation(), {0, 0, -2}), 0.5f);

    animator->SetBool("IsDead", true);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead");
    Frames(60);
    EXPECT_LT(AngleTo(body->GetLocalRotation(), {90, 0, 0}), 0.5f);
    animator->SetFloat("Speed", 0);  // dead stays dead: the any-state transition does not re-enter
    Frames(5);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead");
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(AnimatorTest, ExitTimeTriggersAndAnimatorSpeed) {
    // A whip chain: the strike plays once on "IsAttack", then returns by exit time.
    GameObject* whip = GameObject::Create("Tentacl_A");
    GameObject* bone = GameObject::Create("Tentacl_Bone");
    bone->GetTransform().SetParent(&whip->GetTransform(), false);
    auto* a = whip->AddComponent<Animator>();
    a->Parameters() = {{"IsAttack", "Bool", 0}, {"Hit", "Trigger", 0}};
    a->Clips() = {
        {"Strike", 0, false, {{"Tentacl_Bone", "localScale", {{0, Vector3(1)}, {0.5f, Vector3(2)}}}}}};
    a->States() = {
        {"Idle", "", 1, "", {{"Strike", {{"IsAttack", "If", 0}}, 0, false, 1}}},
        {"Strike", "Strike", 1, "", {{"Idle", {}, 0, true, 1}, {"Hit", {{"Hit", "If", 0}}, 0, false, 1}}},
        {"Hit", "", 1, "", {}}};
    Frames(1);
    a->SetBool("IsAttack", true);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Strike");
    a->SetBool("IsAttack", false);
    a->SetSpeed(2);
    Frames(14);  // 14 frames at double speed: 0.467 s of a 0.5 s clip
    EXPECT_EQ(a->GetCurrentStateName(), "Strike");
    EXPECT_GT(bone->GetTransform().GetLocalScale().x, 1.9f);
    Frames(2);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    ExpectNear(bone->GetTransform().GetLocalScale(), Vector3(1));

    // A trigger holds until a transition uses it, then clears.
    a->SetTrigger("Hit");
    a->SetBool("IsAttack", true);
    Frames(2);
    EXPECT_EQ(a->GetCurrentStateName(), "Hit");
    EXPECT_FALSE(a->GetBool("Hit"));
}

TEST_F(AnimatorTest, BrokenContentIsLoggedOnceAndDoesNotStopTheRest) {
    GameObject* go = GameObject::Create("Broken");
    auto* a = go->AddComponent<Animator>();
    a->Parameters() = {{"Open", "Boolean", 0}};
    a->Clips() = {{"C",
                   0,
                   true,
                   {{"Missing/Child", "localPosition", {{0, Vector3(0)}, {1, Vector3(1)}}},
                    {".", "colour", {}},
                    {".", "localPosition", {{1, Vector3(2)}, {0, Vector3(0)}}}}}};
    a->States() = {{"S", "C", 1, "", {{"Nowhere", {{"Open", "If", 0}}, 0, false, 1}}}};
    a->SetDefaultState("Start");
    Frames(30);
    for (const char* text :
         {"unknown type 'Boolean'", "missing child 'Missing/Child'", "unknown property 'colour'",
          "missing state 'Nowhere'", "default state 'Start'"}) {
        EXPECT_TRUE(LogHas(text)) << text;
    }
    int errors = LogErrors();
    for (int i = 0; i < 5; ++i)
        a->SetFloat("Speed", 1);
    EXPECT_EQ(LogErrors(), errors + 1);
    // Keys listed out of order are sorted: half way through the loop the object is half way.
    EXPECT_NEAR(go->GetTransform().GetLocalPosition().x, 1, 1e-3f);
}

}  // namespace
}  // namespace engine
