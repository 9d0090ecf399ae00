// Pointer, touch and key input for the frame. The first touch drives the primary pointer on phones,
// the mouse on desktop; the shells and the scripted-input player write the same events (InputFeed).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key {
    None,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4
};

inline constexpr int kKeyCount = static_cast<int>(Key::F4) + 1;

/// The key's name as scripts write it ("Space", "A", "Num1", "F2"); "None" for Key::None.
std::string_view KeyName(Key key);
/// The key of a name, ignoring case ("space", "a", "num1"; a single digit "1" is Num1);
/// Key::None when there is no such key.
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // pixels since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Installs the input update into FrameHook::InputState (idempotent); it runs before the UI's
    /// events whichever is installed first.
    static void Install();

    /// Button 0 is the primary pointer (left mouse button or first touch); 1 right, 2 middle.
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
    /// The touch at the index (0 .. GetTouchCount()-1); a default Touch outside that range.
    static Touch GetTouch(int index);
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& GetInputString();
};

}  // namespace engine
