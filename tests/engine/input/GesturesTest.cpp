/*
 * Feeds pointer and touch input, steps the engine frame by frame, and checks which gestures reach
 * the subscribed handlers. The fixture subscribes one owner object to three gesture types; each
 * delivery is appended to seen, and Count filters that list by type. Queued input takes effect in
 * the next step, so a press needs a frame after the down and another after the up. seen is not
 * cleared within a test, so the expected counts are running totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/input/Gestures.h"
#include "engine/input/InputFeed.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

void Frame() {
    Engine::Step(1.0f / 60.0f);
}

class GesturesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetDpi(96);
        owner = GameObject::Create("Owner");
        for (GestureType t : {GestureType::TouchStart, GestureType::SimpleTap, GestureType::DoubleTap}) {
            // Stores copies, so a gesture can still be read after the handler's reference has
            // gone.
            Gestures::Subscribe(t, owner, [this](const Gesture& g) { seen.push_back(g); });
        }
    }
    int Count(GestureType type) const {
        int n = 0;
        for (const Gesture& g : seen)
            n += g.type == type ? 1 : 0;
        return n;
    }
    // A press held for the given frames, released where it ends.
    static void Press(Vector2 at, int heldFrames, Vector2 releaseAt) {
        InputFeed::PointerDown(at);
        Frame();
        // The frame just stepped is the first held one: heldFrames 3 means that frame plus two
        // more. heldFrames should therefore be 1 or more.
        Frames(heldFrames - 1);
        InputFeed::PointerUp(releaseAt);
        Frame();
    }

    GameObject* owner = nullptr;
    std::vector<Gesture> seen;
};

TEST_F(GesturesTest, ShortPressIsATapAndStartsATouch) {
    // The release is 3 pixels right and 2 up of the press, small enough to remain a tap.
    Press(Vector2(100, 200), 3, Vector2(103, 198));
    EXPECT_EQ(Count(GestureType::TouchStart), 1);
    ASSERT_EQ(Count(GestureType::SimpleTap), 1);
    EXPECT_EQ(Count(GestureType::DoubleTap), 0);
    // The tap is recorded after the touch start, so it is the last entry.
    const Gesture& tap = seen.back();
    EXPECT_EQ(tap.position, Vector2(103, 198));
    EXPECT_EQ(tap.startPosition, Vector2(100, 200));
    EXPECT_NEAR(tap.actionTime, 3.0f / 60.0f, 1e-4f);
}

TEST_F(GesturesTest, LongOrMovingPressIsNoTap) {
    Press(Vector2(100, 200), 30, Vector2(100, 200));  // 0.5 s
    InputFeed::PointerDown(Vector2(100, 200));
    Frame();
    InputFeed::PointerMove(Vector2(160, 200));  // a drag that comes back is still a drag
    Frame();
    InputFeed::PointerUp(Vector2(100, 200));
    Frame();
    // Both presses still start a touch; only their taps are withheld.
    EXPECT_EQ(Count(GestureType::TouchStart), 2);
    EXPECT_EQ(Count(GestureType::SimpleTap), 0);
}

TEST_F(GesturesTest, TwoQuickTapsMakeADoubleTapAndAThirdStartsOver) {
    Press(Vector2(50, 50), 2, Vector2(50, 50));
    Frames(5);
    // The second tap lands 5 and 2 pixels away from the first, so a pair does not need identical
    // positions.
    Press(Vector2(55, 52), 2, Vector2(55, 52));
    EXPECT_EQ(Count(GestureType::SimpleTap), 2);
    EXPECT_EQ(Count(GestureType::DoubleTap), 1);
    Frames(2);
    // This follows the second tap closely, but that tap was used up by the pair. It counts as the
    // first of a new pair, so the double tap total stays at 1.
    Press(Vector2(55, 52), 2, Vector2(55, 52));
    EXPECT_EQ(Count(GestureType::DoubleTap), 1);
    Frames(60);  // too late for a pair with the third
    Press(Vector2(55, 52), 2, Vector2(55, 52));
    EXPECT_EQ(Count(GestureType::SimpleTap), 4);
    EXPECT_EQ(Count(GestureType::DoubleTap), 1);
}

TEST_F(GesturesTest, FirstTouchTapsLikeTheMouse) {
    // Uses id 3 to show that the first finger is the one that arrives first, not the one with a
    // particular id, and that the gesture carries that id.
    InputFeed::TouchDown(3, Vector2(10, 10));
    Frame();
    InputFeed::TouchUp(3, Vector2(10, 10));
    Frame();
    ASSERT_EQ(Count(GestureType::SimpleTap), 1);
    EXPECT_EQ(seen.back().fingerId, 3);
}

TEST_F(GesturesTest, UnsubscribeByOwnerAndTypeLeavesOthers) {
    GameObject* other = GameObject::Create("Other");
    int otherTaps = 0;
    Gestures::Subscribe(GestureType::SimpleTap, other, [&](const Gesture&) { ++otherTaps; });
    Gestures::Unsubscribe(GestureType::SimpleTap, owner);
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    EXPECT_EQ(Count(GestureType::SimpleTap), 0);
    EXPECT_EQ(Count(GestureType::TouchStart), 1);  // other types of the owner stay
    EXPECT_EQ(otherTaps, 1);
    // Removes what the owner still has, including its touch start. The other object's tap
    // subscription stays, so otherTaps rises to 2 below while the touch start count remains 1.
    Gestures::UnsubscribeAll(owner);
    Frames(30);
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    EXPECT_EQ(Count(GestureType::TouchStart), 1);
    EXPECT_EQ(otherTaps, 2);
}

TEST_F(GesturesTest, DestroyedOwnerHearsNothingAndIsDropped) {
    Destroy(owner);  // deferred: already deaf in the frame it is destroyed
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    EXPECT_TRUE(seen.empty());
    // The owner held the fixture's one SimpleTap subscription, so zero shows it was removed and
    // not just skipped.
    EXPECT_EQ(Gestures::GetSubscriptionCount(GestureType::SimpleTap), 0);
}

TEST_F(GesturesTest, HandlerMayUnsubscribeItselfAndThrowingIsLogged) {
    GameObject* once = GameObject::Create("Once");
    int calls = 0;
    Gestures::Subscribe(GestureType::SimpleTap, once, [&](const Gesture&) {
        ++calls;
        // Comes before the throw so that the removal happens while the handler is being called and
        // still holds after the exception leaves it.
        Gestures::Unsubscribe(GestureType::SimpleTap, once);
        throw std::runtime_error("boom");
    });
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    Frames(30);
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(LogHas("boom"));
    EXPECT_EQ(Count(GestureType::SimpleTap), 2);  // the owner's own subscription kept working

    // Nor does a throw of something that is not a std::exception end the process.
    Gestures::Subscribe(GestureType::SimpleTap, once, [](const Gesture&) { throw 1; });
    Frames(30);
    Press(Vector2(1, 1), 1, Vector2(1, 1));
    EXPECT_TRUE(LogHas("Exception in a gesture handler: unknown exception"));
    // Two earlier taps plus this one: the owner is still served although another handler threw on
    // the same tap.
    EXPECT_EQ(Count(GestureType::SimpleTap), 3);
}

}  // namespace
}  // namespace engine
