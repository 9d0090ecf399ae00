/*
 * Drains SDL's event queue and passes what the engine understands on to InputFeed, with positions
 * converted to the engine's pixels. The shells call Pump near the start of a frame; it reads the
 * window's scale once, then translates each event through the small mapping helpers, whose "none"
 * results make it skip the event. Size changes go to Screen through UpdateScreen, and focus
 * signals from several SDL events meet in SetFocus, which filters out repeats.
 */
#include "engine/app/detail/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"

namespace engine::detail {

namespace {

// Letters and digits are mapped by offset, so Key::A to Key::Z and Key::Num0 to Key::Num9 must
// stay consecutive: SDLK_c lies 2 above SDLK_a and becomes Key::A + 2. A key not covered here
// gives Key::None, which Pump drops.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F4:
            return Key::F4;
        default:
            return Key::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, so subtracting 1 would swap the two; hence
// the explicit cases. Other buttons give -1, which Pump skips.
int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL's finger ids are 64 bits wide. The mask keeps the low 31, so the result is never negative:
// 0x80000005 becomes 5.
int FingerId(SDL_FingerID id) {
    return static_cast<int>(id & 0x7fffffff);
}

}  // namespace

void SdlEventPump::UpdateScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    if (w <= 0 || h <= 0)
        SDL_GetWindowSize(m_Window, &w, &h);
    Screen::SetSize(w, h);
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_Window);
    // When the display or its DPI cannot be had, Screen keeps the DPI it already has.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::SetDpi(dpi);
}

// If both a window focus loss and a move to the background arrive, the second finds the state
// unchanged and reports nothing.
void SdlEventPump::SetFocus(bool focused) {
    if (focused == m_Focused)
        return;
    m_Focused = focused;
    InputFeed::Focus(focused);
}

void SdlEventPump::Pump() {
    // Mouse positions come in window points, top-left origin; the engine works in drawable pixels.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
    // A window 800 points wide with 1600 drawable pixels gives a scale of 2. A zero size gives 1
    // instead of a division by zero.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    auto mouse = [&](int x, int y) {
        // The flip happens in points, before scaling: in a window 600 points high at scale 2, y =
        // 150 becomes (600 - 150) * 2 = 900.
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy);
    };
    auto finger = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window, so they need the drawable size
        // and not the scale: y = 0.25 of 1200 pixels becomes 900.
        return Vector2(x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh));
    };
    auto focus = [this](bool focused) { SetFocus(focused); };

    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // The quit is only passed on; the remaining events are still read in this call.
                InputFeed::Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // SDL can send both events for one resize; the second call just sets the
                        // same size again.
                        UpdateScreen();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focus(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        InputFeed::Quit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                focus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                focus(true);
                break;
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                int button = MapButton(e.button.button);
                if (button < 0)
                    break;
                Vector2 p = mouse(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    InputFeed::PointerDown(p, button);
                } else {
                    InputFeed::PointerUp(p, button);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                InputFeed::PointerMove(mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                InputFeed::TouchDown(FingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                InputFeed::TouchMove(FingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                InputFeed::TouchUp(FingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key repeats as further key-downs. Dropping them leaves one KeyDown per
                // press; repeated characters still come in through SDL_TEXTINPUT.
                if (e.key.repeat != 0)
                    break;
                Key key = MapKey(e.key.keysym.sym);
                if (key == Key::None)
                    break;
                if (e.type == SDL_KEYDOWN) {
                    InputFeed::KeyDown(key);
                } else {
                    InputFeed::KeyUp(key);
                }
                break;
            }
            case SDL_TEXTINPUT:
                // The text is UTF-8 and comes apart from the key events, so one key press can give
                // both. It lies inside e, which the next poll overwrites.
                InputFeed::Text(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::detail
