/*
 * Keeps one clock state that BeginFrame advances and the getters read. The real delta is clamped
 * first and scaled second, and the running times add up these results, so unscaled time falls
 * behind the wall clock after a long hitch. EnterFixedStep switches GetDeltaTime to the fixed step
 * until it is called with false.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    bool inFixedStep = false;
};

constexpr float kFixedStep = 0.02f;
constexpr float kMaxFrameTime = 0.1f;

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::GetDeltaTime() {
    return State().inFixedStep ? kFixedStep : State().deltaTime;
}
float Time::GetUnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
double Time::GetTime() {
    return State().time;
}
double Time::GetUnscaledTime() {
    return State().unscaledTime;
}
int Time::GetFrameCount() {
    return State().frameCount;
}
float Time::GetFixedDeltaTime() {
    return kFixedStep;
}
float Time::GetTimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
bool Time::IsInFixedStep() {
    return State().inFixedStep;
}

void Time::BeginFrame(float realDelta) {
    TimeState& s = State();
    s.unscaledDeltaTime = std::clamp(realDelta, 0.0f, kMaxFrameTime);
    // A 0.5 s hitch at time scale 2 gives 0.1 s unscaled and 0.2 s scaled.
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    ++s.frameCount;
}

void Time::EnterFixedStep(bool inside) {
    State().inFixedStep = inside;
}

void Time::Reset() {
    State() = TimeState{};
}

}  // namespace engine
