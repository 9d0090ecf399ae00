// Frame time: scaled and unscaled deltas, the fixed step and the time scale.
#pragma once

namespace engine {

class Time {
public:
    /// Seconds of scaled time since the last frame; the fixed step inside FixedUpdate.
    static float GetDeltaTime();
    /// Seconds of real time since the last frame, ignoring the time scale.
    static float GetUnscaledDeltaTime();
    /// Seconds of scaled time since start-up.
    static double GetTime();
    static double GetUnscaledTime();
    static int GetFrameCount();
    static float GetFixedDeltaTime();
    static float GetTimeScale();
    static void SetTimeScale(float scale);
    static bool IsInFixedStep();

    // Driven by the frame loop.
    static void BeginFrame(float realDelta);
    static void EnterFixedStep(bool inside);
    static void Reset();
};

}  // namespace engine
