// The screen (or window) size in pixels, set by the shell; cameras, the UI and input read it.
#pragma once

namespace engine {

class Screen {
public:
    static int GetWidth();
    static int GetHeight();
    /// Pixels per inch as the platform reports it (96 on desktop when unknown).
    static float GetDpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
