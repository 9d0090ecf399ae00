/*
 * Drives two on-screen widgets frame by frame and checks what they show: a sprite animation on an
 * Image, and a counter that writes the frame rate into a label. The fixture registers the UI
 * components; MakeAnimation builds an animated object and leaves its Image in `image`, and Shown
 * then advances time and reads that Image. MakeAnimation must therefore run before Shown, and a
 * later call points Shown at the newer object.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/FPSCounter.h"
#include "game/foundation/UGUISpriteAnimation.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

class DebugWidgetsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUiComponents();
    }
    /// An animation of frames "0".."n-1" at 10 frames a second (a change every 7th 1/60 s frame).
    UGUISpriteAnimation* MakeAnimation(int frames, bool loop) {
        auto* go = engine::GameObject::Create("Anim");
        go->AddComponent<engine::RectTransform>();
        image = go->AddComponent<engine::Image>();
        auto* anim = go->AddComponent<UGUISpriteAnimation>();
        for (int i = 0; i < frames; ++i)
            anim->SpriteFrames.push_back(std::to_string(i));
        anim->FPS = 10;
        anim->Loop = loop;
        return anim;
    }
    /// The sprite shown after each of `changes` frame periods.
    std::vector<std::string> Shown(int changes) {
        std::vector<std::string> shown;
        for (int i = 0; i < changes; ++i) {
            Frames(7);
            shown.push_back(image->GetSprite());
        }
        return shown;
    }
    engine::Image* image = nullptr;
};

TEST_F(DebugWidgetsTest, SpriteAnimationStepsWrapsAndStops) {
    struct Case {
        bool loop;
        bool reverse;
        std::vector<std::string> shown;
    };
    // The sprite starts out empty, and the first period already moves off frame 0: forward to "1",
    // or, in reverse with looping, round to "2".
    const Case cases[] = {
        {true, false, {"1", "2", "0", "1"}},
        {false, false, {"1", "2", "2", "2"}},
        {true, true, {"2", "1", "0", "2"}},
        {false, true, {"", "", "", ""}},  // already at the first frame: stops at once
    };
    for (const Case& c : cases) {
        UGUISpriteAnimation* anim = MakeAnimation(3, c.loop);
        Frames(1);
        EXPECT_FALSE(anim->IsPlaying);  // no AutoPlay
        if (c.reverse)
            anim->PlayReverse();
        else
            anim->Play();
        EXPECT_EQ(Shown(4), c.shown) << "loop " << c.loop << " reverse " << c.reverse;
        if (!c.loop) {
            EXPECT_FALSE(anim->IsPlaying);
        }
    }
}

TEST_F(DebugWidgetsTest, SpriteAnimationControls) {
    UGUISpriteAnimation* anim = MakeAnimation(4, true);
    anim->AutoPlay = true;
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying);
    // Called only to let time pass: two periods of 7 frames go from frame 0 to 2. The same wait
    // after Pause would bring a running animation round to 0, so a 2 there proves it stood still.
    Shown(2);
    EXPECT_EQ(anim->GetCurrentFrame(), 2);
    anim->Pause();
    Shown(2);
    EXPECT_EQ(anim->GetCurrentFrame(), 2);
    anim->Resume();
    Shown(1);
    EXPECT_EQ(anim->GetCurrentFrame(), 3);
    anim->Stop();
    EXPECT_EQ(image->GetSprite(), "0");
    EXPECT_FALSE(anim->IsPlaying);
    anim->Rewind();
    EXPECT_TRUE(anim->IsPlaying);
    EXPECT_TRUE(anim->Foward);
}

TEST_F(DebugWidgetsTest, FPSCounterShowsTheRealTimeRate) {
    auto* counter = engine::GameObject::Create("Debug")->AddComponent<FPSCounter>();
    engine::Time::SetTimeScale(0.0f);  // measured in real time
    // 20 frames are about 0.33 s, too short for a first reading, so the rate is still 0. With 40
    // more, 60 frames fill one second and give 60.
    Frames(20);
    EXPECT_EQ(counter->GetFPS(), 0.0f);
    Frames(40);
    EXPECT_NEAR(counter->GetFPS(), 60.0f, 0.01f);
    // A null label ends the test here, because the lines below go through the pointer.
    ASSERT_NE(counter->GetLabel(), nullptr);
    EXPECT_EQ(counter->GetLabel()->GetText(), "FPS:60.00");
    EXPECT_EQ(counter->GetLabel()->GetFontSize(), 40.0f);
    auto* rect = counter->GetLabel()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->GetSizeDelta(), (engine::Vector2{200, 200}));
}

}  // namespace
}  // namespace game
