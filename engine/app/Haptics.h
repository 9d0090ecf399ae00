// Haptics: rumbles the first haptic device the platform offers (a gamepad or a phone's motor).
#pragma once

namespace engine {

class Haptics {
public:
    /// The windowed shell turns haptics on; headless runs and tests never touch a device.
    static void Enable();
    /// Rumbles at strength 0–1 for the given milliseconds; false when there is no haptic device.
    static bool Rumble(float strength, int milliseconds);
    /// Closes the device (the shells call it at shutdown).
    static void Shutdown();
};

}  // namespace engine
