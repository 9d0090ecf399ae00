/*
 * Wraps each kind of input in an InputEvent and appends it to the pending list of the shared
 * InputState. The helpers all go through Push and change no button, key or touch state themselves;
 * that happens when the frame's input update drains the list in order. TouchCancel has no helper,
 * so it is sent through Push directly.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/detail/InputState.h"

namespace engine {

// Installs the update hook on first use, so events have a consumer even if Input::Install was not
// called.
void InputFeed::Push(InputEvent event) {
    detail::EnsureInputInstalled();
    detail::GetInputState().pending.push_back(std::move(event));
}

void InputFeed::PointerDown(Vector2 pixels, int button) {
    Push(InputEvent{.type = InputEventType::PointerDown, .id = button, .position = pixels});
}
void InputFeed::PointerMove(Vector2 pixels) {
    Push(InputEvent{.type = InputEventType::PointerMove, .position = pixels});
}
void InputFeed::PointerUp(Vector2 pixels, int button) {
    Push(InputEvent{.type = InputEventType::PointerUp, .id = button, .position = pixels});
}
void InputFeed::TouchDown(int fingerId, Vector2 pixels) {
    Push(InputEvent{.type = InputEventType::TouchDown, .id = fingerId, .position = pixels});
}
void InputFeed::TouchMove(int fingerId, Vector2 pixels) {
    Push(InputEvent{.type = InputEventType::TouchMove, .id = fingerId, .position = pixels});
}
void InputFeed::TouchUp(int fingerId, Vector2 pixels) {
    Push(InputEvent{.type = InputEventType::TouchUp, .id = fingerId, .position = pixels});
}
void InputFeed::KeyDown(Key key) {
    Push(InputEvent{.type = InputEventType::KeyDown, .key = key});
}
void InputFeed::KeyUp(Key key) {
    Push(InputEvent{.type = InputEventType::KeyUp, .key = key});
}
void InputFeed::Text(std::string utf8) {
    Push(InputEvent{.type = InputEventType::Text, .text = std::move(utf8)});
}
void InputFeed::Focus(bool focused) {
    Push(InputEvent{.type = InputEventType::Focus, .focused = focused});
}
void InputFeed::Quit() {
    Push(InputEvent{.type = InputEventType::Quit});
}

// Counts events not yet applied; the input update empties the list before applying them.
size_t InputFeed::GetPendingCount() {
    return detail::GetInputState().pending.size();
}

}  // namespace engine
