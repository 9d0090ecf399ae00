// Pointer, touch and key input for the frame. The first touch drives the primary pointer on phones,
// the mouse on desktop; the scripted-input player feeds the same state.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key { None, Space, Escape, Return, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, F1, F2, F3, F4 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // pixels since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Button 0 is the primary pointer (left mouse button or first touch).
    static bool GetMouseButton(int button);
    /// True only in the frame the button went down / up.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels, origin bottom-left.
    static Vector2 GetMousePosition();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static int GetTouchCount();
    static Touch GetTouch(int index);
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& GetInputString();
};

}  // namespace engine
