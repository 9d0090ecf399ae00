/*
 * Plays tweens defined as prefab JSON and compares their value with the one worked out from the
 * frame count, at 60 frames a second. Load turns the JSON into a template, Instantiate makes the
 * live object, and enabling that object starts the tween. The tests then step frames, pause, hide
 * or restart it, and read the value from the transform or from a bound callback.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Signed Z angle in (-180, 180].
float ZAngle(const Transform& t) {
    // An angle of 300 becomes -60 and 180 stays 180, so a swing through zero can be compared with
    // signed numbers.
    float z = t.GetLocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

class TweenAnimationTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The JSON names its component by type, so the types are registered before a test calls
        // Load.
        RegisterAnimComponents();
    }
    /// A prefab template from JSON text.
    GameObject* Load(const std::string& json) {
        fs::path file =
            fs::path(::testing::TempDir()) / ("polypod_tweenanim_" + std::to_string(::getpid()) + ".json");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadPrefabFile opens the file.
        std::ofstream(file) << json;
        GameObject* prefab = LoadPrefabFile(file.string());
        fs::remove(file);
        return prefab;
    }
};

// The result panel's pointer: a Z swing, yoyo for ever, set up in content.
constexpr const char* kPointer = R"({
  "name": "Multiple",
  "children": [{"name": "Point", "components": [{"type": "TweenAnimation", "Property": "localRotation",
    "From": [0, 0, -60], "To": [0, 0, 60], "Duration": 1, "Ease": "Linear", "Loops": -1, "LoopType": "Yoyo"}]}]
})";

TEST_F(TweenAnimationTest, PointerSwingsBackAndForthAndPauses) {
    GameObject* prefab = Load(kPointer);
    ASSERT_NE(prefab, nullptr);
    GameObject* panel = Instantiate(*prefab);
    Transform& point = *panel->GetTransform().Find("Point");
    auto* swing = point.GetGameObject().GetComponent<TweenAnimation>();
    ASSERT_NE(swing, nullptr);
    EXPECT_NEAR(ZAngle(point), -60, 1e-2f);  // played on enable: at From at once

    struct Step {
        int frames;
        float z;
    };
    // 120 degrees in 60 frames is 2 degrees a frame, and a full yoyo takes 120 frames. The steps
    // end at frames 30, 60, 75, 120 and 255; the last is 15 frames into the third swing: -60 + 15
    // * 2 = -30.
    for (Step s : {Step{30, 0}, Step{30, 60}, Step{15, 30}, Step{45, -60}, Step{135, -30}}) {
        Frames(s.frames);
        EXPECT_NEAR(ZAngle(point), s.z, 0.05f) << "after " << s.frames;
    }
    swing->Pause();
    Frames(20);
    EXPECT_NEAR(ZAngle(point), -30, 0.05f);
    swing->Play();
    Frames(15);
    EXPECT_NEAR(ZAngle(point), 0, 0.05f);

    // Hidden and shown again: it starts over from From.
    panel->SetActive(false);
    Frames(10);
    EXPECT_NEAR(ZAngle(point), 0, 0.05f);
    // Activation writes From at once, with no frame in between; Restart below does the same on an
    // active object.
    panel->SetActive(true);
    EXPECT_NEAR(ZAngle(point), -60, 0.05f);
    Frames(30);
    EXPECT_NEAR(ZAngle(point), 0, 0.05f);
    swing->Restart();
    EXPECT_NEAR(ZAngle(point), -60, 0.05f);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(TweenAnimationTest, FloatPropertyDelayUnscaledAndBadNames) {
    GameObject* prefab = Load(R"({"name": "Icon", "active": false, "components": [{"type": "TweenAnimation",
        "Property": "float", "From": [1, 0, 0], "To": [0, 0, 0], "Duration": 0.5, "Delay": 0.25,
        "Ease": "Linear", "Unscaled": true}]})");
    ASSERT_NE(prefab, nullptr);
    GameObject* icon = Instantiate(*prefab);
    auto* anim = icon->GetComponent<TweenAnimation>();
    float seen = -1;
    // The prefab is inactive, so the callback is bound before the tween first plays and receives
    // the starting 1. The -1 in seen lies outside the tween's range and would show that no call
    // came.
    anim->BindFloat([&](float v) { seen = v; });
    Time::SetTimeScale(0);  // unscaled: it runs while the game is paused
    icon->SetActive(true);
    EXPECT_FLOAT_EQ(seen, 1);
    Frames(15);  // the delay
    EXPECT_FLOAT_EQ(anim->GetFloatValue(), 1);
    // 15 frames are 0.25 s, half of the 0.5 s duration, so 1 has fallen to 0.5; the next 15 finish
    // it and it stops.
    Frames(15);
    EXPECT_NEAR(seen, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(seen, 0);
    EXPECT_FALSE(anim->IsPlaying());
    Time::SetTimeScale(1);
    EXPECT_EQ(LogErrors(), 0);

    GameObject* bad = Load(R"({"name": "Bad", "components": [{"type": "TweenAnimation",
        "Property": "colour", "Ease": "Bouncy", "LoopType": "PingPong"}]})");
    ASSERT_NE(bad, nullptr);
    Instantiate(*bad);
    EXPECT_TRUE(LogHas("unknown property 'colour'"));
    // Without the bad property the tween can run: an unknown ease or loop type is logged, yet it
    // still plays.
    GameObject* bad2 = Load(R"({"name": "Bad2", "components": [{"type": "TweenAnimation",
        "Ease": "Bouncy", "LoopType": "PingPong"}]})");
    GameObject* played = Instantiate(*bad2);
    EXPECT_TRUE(LogHas("unknown ease 'Bouncy'"));
    EXPECT_TRUE(LogHas("unknown loop type 'PingPong'"));
    EXPECT_TRUE(played->GetComponent<TweenAnimation>()->IsPlaying());
}

}  // namespace
}  // namespace engine
