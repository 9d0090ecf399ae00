// The frame's input state shared by Input, InputFeed and Gestures.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

namespace engine::detail {

struct InputState {
    static constexpr int kButtons = 3;
    std::array<bool, kButtons> buttonHeld{};
    std::array<bool, kButtons> buttonDown{};
    std::array<bool, kButtons> buttonUp{};
    Vector2 mousePosition{0.0f};
    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::vector<Touch> touches;
    int primaryTouch = -1;  // the finger driving the primary pointer, -1 when none
    std::string text;
    std::vector<InputEvent> pending;
};

InputState& GetInputState();
/// Adds the FrameHook::InputState hook and the reset hook once.
void EnsureInputInstalled();

// Gesture recognition, fed by the input update with the primary pointer's events in order.
void GesturePointerDown(Vector2 position, int fingerId, double now);
void GesturePointerMove(Vector2 position);
void GesturePointerUp(Vector2 position, double now);
/// Sends the gestures recognised this frame to their subscribers.
void DispatchGestures();
void ResetGestures();

}  // namespace engine::detail
