// The backend-neutral input event queue: the SDL event pump and the scripted-input player both
// write here, and the frame's input update reads it, so the game cannot tell them apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    Text,
    Focus,
    Quit,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    /// Mouse button (0 left / primary, 1 right, 2 middle) or the touch's finger id.
    int id = 0;
    Vector2 position{0.0f};  // pixels, origin bottom-left
    Key key = Key::None;
    std::string text;
    bool focused = true;
};

class InputFeed {
public:
    /// Queues an event; it takes effect in the next FrameHook::InputState.
    static void Push(InputEvent event);

    static void PointerDown(Vector2 pixels, int button = 0);
    static void PointerMove(Vector2 pixels);
    static void PointerUp(Vector2 pixels, int button = 0);
    static void TouchDown(int fingerId, Vector2 pixels);
    static void TouchMove(int fingerId, Vector2 pixels);
    static void TouchUp(int fingerId, Vector2 pixels);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void Text(std::string utf8);
    /// Reaches behaviours as OnApplicationFocus at the end of the frame that applies it.
    static void Focus(bool focused);
    /// Asks the application to quit (Application::Quit) in the frame that applies it.
    static void Quit();

    static size_t GetPendingCount();
};

}  // namespace engine
