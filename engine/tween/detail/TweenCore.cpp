/*
 * Turns a time in seconds into a loop number and an eased progress and hands both to Apply. Goto
 * does this for a single tween, GotoInSequence maps a sequence's local time onto it, and Rewind
 * clears the progress so the tween can complete again. The killed flag is tested again between
 * callbacks, because a callback may end the tween.
 */
#include "engine/tween/detail/TweenCore.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
// Frame times are summed in floating point: 60 frames of 1/60 s must finish a 1 s tween.
constexpr double kEndSlack = 1e-6;
}  // namespace

double TweenCore::FullDuration() const {
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    return duration * loops;
}

float TweenCore::EaseAt(float t) const {
    if (curve)
        return curve->Evaluate(t);
    return Easing::Evaluate(ease, t);
}

void TweenCore::Goto(double at) {
    if (!started) {
        started = true;
        Startup();
        if (onStart)
            onStart();
        if (killed)
            return;
    }
    if (at < 0)
        at = 0;
    const bool finite = loops >= 0;
    bool done = finite && at >= FullDuration() - kEndSlack;
    int loop = 0;
    double frac = 0;
    if (duration <= 0) {
        loop = finite ? loops - 1 : 0;
        frac = 1;
        done = finite;
    } else if (done) {
        at = FullDuration();
        loop = loops - 1;
        frac = 1;
    } else {
        // The cap keeps the cast to int in range on endless loops. With duration 2 and at 5, q is
        // 2.5: loop 2, frac 0.5.
        double q = std::min(at / duration, 1e9);
        double whole = std::floor(q);
        loop = static_cast<int>(whole);
        frac = q - whole;
    }
    position = at;
    completedLoops = done ? loops : loop;
    // Odd loops run back, so a Yoyo of two loops finishes with loop 1, frac 1 and t 0.
    const bool backward = loopType == LoopType::Yoyo && (loop & 1) != 0;
    const float t = static_cast<float>(backward ? 1 - frac : frac);
    Apply(EaseAt(t), loop);
    if (killed)
        return;
    if (onUpdate)
        onUpdate();
    if (done && !completed && !killed) {
        completed = true;
        if (onComplete)
            onComplete();
    }
}

void TweenCore::GotoInSequence(double local) {
    if (local < delay) {
        if (!started)
            return;
        // Already started, so the sequence has moved back into the delay: the start value is
        // written again.
        local = delay;
    }
    Goto(std::min(local - delay, FullDuration()));
}

void TweenCore::Rewind() {
    // No callbacks: this is a jump back, not a played step.
    if (started)
        Apply(EaseAt(0), 0);
    completed = false;
    position = 0;
    completedLoops = 0;
}

}  // namespace engine::detail
