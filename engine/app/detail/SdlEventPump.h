// Turns SDL events into InputFeed events (pixels of the drawable, origin bottom-left).
#pragma once

#include <string>

struct SDL_Window;

namespace engine::detail {

class SdlEventPump {
public:
    explicit SdlEventPump(SDL_Window* window) : m_Window(window) {}
    /// Reads every pending SDL event; keeps Screen at the drawable size.
    void Pump();
    /// Sets Screen from the window's drawable size and display DPI.
    void UpdateScreen();
    /// Reports a focus change (only a change); for platform signals SDL does not turn into
    /// window events, such as a browser page being hidden.
    void SetFocus(bool focused);

private:
    SDL_Window* m_Window;
    bool m_Focused = true;  // the engine starts focused; only changes are reported
};

}  // namespace engine::detail
