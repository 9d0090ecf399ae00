/*
 * Turns queued input events into a per-frame snapshot that the Input getters read. Events wait in
 * the shared InputState until UpdateInput runs as the FrameHook::InputState hook; it clears the
 * previous frame's edges, applies the waiting events in order and then dispatches gestures. Mouse
 * events and the primary finger both go through PrimaryDown, PrimaryMove and PrimaryUp, so one set
 * of button state and gesture calls serves both. The getters only read the snapshot and never
 * touch the queue.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/detail/InputState.h"

namespace engine {

namespace {

// Indexed by the numeric value of Key, so the order must match the enum: Key::A is 10, and so is
// the index of "A". A key added to the enum needs its name at the same place.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None", "Space", "Escape", "Return", "Backspace", "Tab",  "Left", "Right", "Up",   "Down",
    "A",    "B",     "C",      "D",      "E",         "F",    "G",    "H",     "I",    "J",
    "K",    "L",     "M",      "N",      "O",         "P",    "Q",    "R",     "S",    "T",
    "U",    "V",     "W",      "X",      "Y",         "Z",    "Num0", "Num1",  "Num2", "Num3",
    "Num4", "Num5",  "Num6",   "Num7",   "Num8",      "Num9", "F1",   "F2",    "F3",   "F4"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ValidButton(int button) {
    return button >= 0 && button < detail::InputState::kButtons;
}

// None and values outside the enum both give 0, which callers treat as no key, so the result can
// index kKeyNames without a further check.
int KeyIndex(Key key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount ? i : 0;
}

// Skips touches that ended or were cancelled, since those stay listed until the next update. A
// finger that lifts and lands again within one frame therefore gets a second entry. The pointer
// goes stale once touches grows or shrinks.
Touch* FindTouch(detail::InputState& s, int fingerId) {
    for (Touch& t : s.touches) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    }
    return nullptr;
}

// The button indexes the arrays unchecked, so callers pass a validated button or 0.
void PrimaryDown(detail::InputState& s, Vector2 position, int button, int fingerId, double now) {
    s.mousePosition = position;
    s.buttonHeld[button] = true;
    s.buttonDown[button] = true;
    if (button == 0)
        detail::GesturePointerDown(position, fingerId, now);
}

void PrimaryMove(detail::InputState& s, Vector2 position) {
    s.mousePosition = position;
    if (s.buttonHeld[0])
        detail::GesturePointerMove(position);
}

void PrimaryUp(detail::InputState& s, Vector2 position, int button, double now) {
    s.mousePosition = position;
    // Read before the flag is cleared, because a release reaches the gesture code only if button 0
    // was held.
    bool wasHeld = s.buttonHeld[button];
    s.buttonHeld[button] = false;
    s.buttonUp[button] = true;
    if (button == 0 && wasHeld)
        detail::GesturePointerUp(position, now);
}

void Apply(detail::InputState& s, const InputEvent& e, double now) {
    switch (e.type) {
        case InputEventType::PointerDown:
            if (ValidButton(e.id))
                PrimaryDown(s, e.position, e.id, -1, now);
            break;
        case InputEventType::PointerMove:
            PrimaryMove(s, e.position);
            break;
        case InputEventType::PointerUp:
            if (ValidButton(e.id))
                PrimaryUp(s, e.position, e.id, now);
            break;
        case InputEventType::TouchDown: {
            if (FindTouch(s, e.id) != nullptr)
                break;  // a repeated down of a finger already down
            s.touches.push_back(Touch{e.id, e.position, Vector2(0.0f), TouchPhase::Began});
            // One finger at a time drives button 0. With fingers 3 and 5 down in that order, 3 is
            // primary; when 3 lifts, 5 does not take over, and the next finger to land becomes
            // primary.
            if (s.primaryTouch < 0) {
                s.primaryTouch = e.id;
                PrimaryDown(s, e.position, 0, e.id, now);
            }
            break;
        }
        case InputEventType::TouchMove: {
            Touch* t = FindTouch(s, e.id);
            if (t == nullptr)
                break;
            // Adds up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10. It
            // must precede the position update, which would make the difference zero.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A finger that lands and moves in one frame still reports Began, so readers do not
            // miss its start.
            if (t->phase != TouchPhase::Began)
                t->phase = TouchPhase::Moved;
            if (s.primaryTouch == e.id)
                PrimaryMove(s, e.position);
            break;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            Touch* t = FindTouch(s, e.id);
            if (t == nullptr)
                break;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (s.primaryTouch == e.id) {
                s.primaryTouch = -1;
                PrimaryUp(s, e.position, 0, now);
            }
            break;
        }
        case InputEventType::KeyDown: {
            int k = KeyIndex(e.key);
            if (k == 0 || s.keyHeld[k])
                break;  // key repeat is not a new press
            // A press and release within one frame leave keyHeld false but both keyDown and keyUp
            // true, so a quick tap can still be seen.
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
            break;
        }
        case InputEventType::KeyUp: {
            int k = KeyIndex(e.key);
            if (k == 0 || !s.keyHeld[k])
                break;
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
            break;
        }
        case InputEventType::Text:
            s.text += e.text;
            break;
        case InputEventType::Focus:
            Application::NotifyFocus(e.focused);
            break;
        case InputEventType::Quit:
            Application::Quit();
            break;
    }
}

// The FrameHook::InputState hook: last frame's edges end, then this frame's events apply in order.
void UpdateInput() {
    detail::InputState& s = detail::GetInputState();
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.text.clear();
    // Must come before the loop below, which would turn finished touches back into Stationary
    // ones. They were kept until now so that readers could see Ended or Canceled for a frame.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }

    // The queue is taken out first, so an event pushed while these are applied lands in the
    // emptied pending list, waits for the next update and cannot disturb the loop.
    std::vector<InputEvent> events;
    events.swap(s.pending);
    const double now = Time::GetUnscaledTime();
    for (const InputEvent& e : events)
        Apply(s, e, now);
    detail::DispatchGestures();
}

}  // namespace

namespace detail {

InputState& GetInputState() {
    static InputState state;
    return state;
}

// Reached from Input::Install and from each InputFeed::Push, so the static flag keeps the hooks
// from being added again. A reset replaces the whole state, dropping events still queued, but
// leaves the flag set.
void EnsureInputInstalled() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Engine::AddHook(FrameHook::InputState, UpdateInput);
    Engine::AddResetHook([] {
        GetInputState() = InputState{};
        ResetGestures();
    });
}

}  // namespace detail

std::string_view KeyName(Key key) {
    return kKeyNames[static_cast<size_t>(KeyIndex(key))];
}

Key KeyFromName(std::string_view name) {
    // Relies on Num0 to Num9 being consecutive in the enum: "7" gives Num0 + 7, which is Num7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    }
    // Starts at 1, so the text "None" matches nothing here and ends at the Key::None below.
    for (int i = 1; i < kKeyCount; ++i) {
        if (EqualsIgnoreCase(kKeyNames[static_cast<size_t>(i)], name))
            return static_cast<Key>(i);
    }
    if (EqualsIgnoreCase(name, "Enter"))
        return Key::Return;
    if (EqualsIgnoreCase(name, "Esc"))
        return Key::Escape;
    return Key::None;
}

void Input::Install() {
    detail::EnsureInputInstalled();
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && detail::GetInputState().buttonHeld[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && detail::GetInputState().buttonDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && detail::GetInputState().buttonUp[static_cast<size_t>(button)];
}
Vector2 Input::GetMousePosition() {
    return detail::GetInputState().mousePosition;
}
bool Input::GetKey(Key key) {
    return KeyIndex(key) != 0 && detail::GetInputState().keyHeld[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return KeyIndex(key) != 0 && detail::GetInputState().keyDown[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return KeyIndex(key) != 0 && detail::GetInputState().keyUp[KeyIndex(key)];
}
// Includes touches that ended or were cancelled in this frame's update.
int Input::GetTouchCount() {
    return static_cast<int>(detail::GetInputState().touches.size());
}

// Returns a copy. An index is not tied to a finger, as removing finished touches shifts later ones
// down; follow a finger by its fingerId.
Touch Input::GetTouch(int index) {
    const auto& touches = detail::GetInputState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        return Touch{};
    return touches[static_cast<size_t>(index)];
}

// Refers to the live buffer, which the next update clears, so copy it to keep the text longer.
const std::string& Input::GetInputString() {
    return detail::GetInputState().text;
}

}  // namespace engine
