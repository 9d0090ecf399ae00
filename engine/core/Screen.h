// The screen (or window) size in pixels, set by the shell; cameras, the UI and input read it.
#pragma once

namespace engine {

/// Pixels along each edge that a notch, rounded corners or a home bar keep from the UI.
struct ScreenInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
public:
    static int GetWidth();
    static int GetHeight();
    /// Pixels per inch as the platform reports it (96 on desktop when unknown).
    static float GetDpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    /// The insets of the safe area (none on desktop unless simulated with --safe-area).
    static const ScreenInsets& GetSafeAreaInsets();
    static void SetSafeAreaInsets(const ScreenInsets& insets);
};

}  // namespace engine
