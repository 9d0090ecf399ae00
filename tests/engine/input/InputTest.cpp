/*
 * Queues raw events, advances the engine one step, and checks what Input reports for keys,
 * buttons, touches and text. Feeding an event changes nothing by itself, so a check reflects the
 * events fed before the last Frame call. Down and up flags and typed text hold for one frame,
 * while a held state lasts until its release. The last test converts keys to names and back
 * without stepping the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using InputTest = testing::EngineTest;

void Frame() {
    Engine::Step(1.0f / 60.0f);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    InputFeed::KeyDown(Key::Space);
    EXPECT_FALSE(Input::GetKey(Key::Space));  // queued events wait for the frame's input phase
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    InputFeed::KeyDown(Key::Space);  // a repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    InputFeed::KeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, PressAndReleaseInOneFrameShowBothEdges) {
    InputFeed::PointerDown(Vector2(10, 20));
    // Both events fall into the same step. The button ends it released, so both edges show while
    // the held state is false, and the position is that of the later event.
    InputFeed::PointerUp(Vector2(12, 22));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetMousePosition(), Vector2(12, 22));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OtherButtonsDoNotDriveThePrimaryPointer) {
    // The second argument is the button index; without it the event is for button 0.
    InputFeed::PointerDown(Vector2(5, 5), 1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));  // out of range is simply up
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointerAndTouchesHavePhases) {
    InputFeed::TouchDown(4, Vector2(100, 100));
    Frame();
    ASSERT_EQ(Input::GetTouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetMousePosition(), Vector2(100, 100));

    InputFeed::TouchDown(9, Vector2(300, 300));  // a second finger does not move the pointer
    InputFeed::TouchMove(4, Vector2(110, 90));
    Frame();
    ASSERT_EQ(Input::GetTouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The new position less that of the last frame: (110, 90) - (100, 100).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetMousePosition(), Vector2(110, 90));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    InputFeed::TouchUp(4, Vector2(110, 90));
    Frame();
    // A lifted finger stays listed for the frame in which it ends. It is gone one frame later, and
    // finger 9 then moves from index 1 to index 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    InputFeed::TouchMove(9, Vector2(310, 300));  // the other finger no longer drives the pointer
    Frame();
    ASSERT_EQ(Input::GetTouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
    EXPECT_EQ(Input::GetMousePosition(), Vector2(110, 90));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, TextIsForOneFrameAndResetClearsEverything) {
    InputFeed::Text("关");
    // Text fed in the same frame is joined in the order it was fed.
    InputFeed::Text("卡");
    InputFeed::KeyDown(Key::B);
    Frame();
    EXPECT_EQ(Input::GetInputString(), "关卡");
    Frame();
    EXPECT_EQ(Input::GetInputString(), "");
    EXPECT_TRUE(Input::GetKey(Key::B));
    InputFeed::KeyUp(Key::B);
    // Runs while the key release is still queued. No frame follows, so the key reads as up because
    // of the reset itself, and the zero pending count shows that the queued release was dropped.
    Engine::Reset();
    EXPECT_FALSE(Input::GetKey(Key::B));
    EXPECT_EQ(InputFeed::GetPendingCount(), 0u);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // The cast relies on key values running from 1 to kKeyCount - 1. Two keys sharing a name would
    // fail here, as the name can map back to just one of them.
    for (int i = 1; i < kKeyCount; ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("nope"), Key::None);
    EXPECT_EQ(KeyFromName(""), Key::None);
}

}  // namespace
}  // namespace engine
