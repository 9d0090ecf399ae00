// The frame loop shared by the windowed and the headless face. One frame, in order:
//  1 advance time; 2 apply a requested scene load; 3 Start; 4 fixed steps (FixedUpdate, physics,
//  trigger callbacks); 5 input and UI events; 6 Update; 7 routines; 8 tweens; 9 LateUpdate;
//  10 draw; 11 end of frame (deferred destroys, focus and quit notifications).
#pragma once

#include <functional>

namespace engine {

/// Where an engine module hooks into the frame.
enum class FramePhase {
    FrameStart,   // after time advanced (async file reads complete here)
    FixedStep,    // after each FixedUpdate pass: the physics step and trigger callbacks
    Input,        // input state for the frame, then UI event dispatch
    AfterUpdate,  // after Update, before routines (navigation crowd)
    Tweens,       // tweens advance
    Draw,         // after LateUpdate
    EndOfFrame,   // before deferred destroys
};

class Engine {
public:
    /// Runs one frame of realDelta seconds (the headless face passes exactly 1/60).
    static void Step(float realDelta);
    static void StepFrames(int frames, float realDelta = 1.0f / 60.0f);
    /// Steps frames until the predicate holds or the scaled-time budget runs out; true if it held.
    static bool StepUntil(const std::function<bool()>& done, float maxSeconds,
                          float realDelta = 1.0f / 60.0f);

    /// Adds a permanent hook (modules install theirs once; Reset keeps them).
    static void AddHook(FramePhase phase, std::function<void()> hook);
    /// Called by Reset so a module can drop its state.
    static void AddResetHook(std::function<void()> hook);

    /// Sends OnApplicationQuit (once) to live behaviours; the shells call it before exiting.
    static void DeliverQuit();
    /// Frees every object, routine, template and module state and restarts time: a clean engine.
    static void Reset();
};

}  // namespace engine
