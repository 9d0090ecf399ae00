// The frame loop shared by the windowed and the headless face. One frame, in order:
//  1 advance time; 2 apply a requested scene load; 3 Start; 4 fixed steps (FixedUpdate, physics,
//  trigger callbacks); 5 input and UI events; 6 Update; 7 routines; 8 tweens; 9 LateUpdate;
//  10 draw; 11 end of frame (deferred destroys, focus and quit notifications).
#pragma once

#include <functional>

namespace engine {

/// The modules' frame work, one slot each, in the order a frame runs it. Step runs every slot at
/// its place in the frame and, within a place, in this order, whichever module installed first.
enum class FrameHook {
    FrameStart,   // 1: after time advanced and async file reads completed
    Audio,        // 1: sound follows the focus and the active scene's music
    PhysicsStep,  // 4: after each FixedUpdate pass: the physics step, then trigger callbacks
    InputState,   // 5: this frame's pointer, touches, keys and gestures
    UiEvents,     // 5: layout, then the event system dispatches presses and clicks
    Navigation,   // after Update (6), before routines (7): the crowd moves its agents
    Tweens,       // 8: tweens advance
    Animators,    // 8: animator clips, after the tweens
    Count
};

class Engine {
public:
    /// Runs one frame of realDelta seconds (the headless face passes exactly 1/60).
    static void Step(float realDelta);
    static void StepFrames(int frames, float realDelta = 1.0f / 60.0f);
    /// Steps frames until the predicate holds or the scaled-time budget runs out; true if it held.
    static bool StepUntil(const std::function<bool()>& done, float maxSeconds,
                          float realDelta = 1.0f / 60.0f);

    /// Adds a permanent hook to slot (modules install theirs once; Reset keeps them).
    static void AddHook(FrameHook slot, std::function<void()> hook);
    /// Called by Reset so a module can drop its state.
    static void AddResetHook(std::function<void()> hook);

    /// Sends OnApplicationQuit (once) to live behaviours; the shells call it before exiting.
    static void DeliverQuit();
    /// Frees every object, routine, template and module state and restarts time: a clean engine.
    static void Reset();
};

}  // namespace engine
