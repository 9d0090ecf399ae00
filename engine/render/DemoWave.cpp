/*
 * Swings a chain of bones by setting each local rotation from the absolute game time, so nothing
 * accumulates between frames and Pose can show any moment directly.
 */
#include "engine/render/DemoWave.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void DemoWave::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Amplitude", Amplitude);
    v("Frequency", Frequency);
    v("Phase", Phase);
}

void DemoWave::Update() {
    Pose(static_cast<float>(Time::GetTime()));
}

void DemoWave::Pose(float time) {
    // The chain is this object's first child and its first descendants.
    int i = 0;
    // Cycles become radians: at Frequency 0.8, 1.25 seconds give one full turn.
    float w = 6.2831853f * Frequency * time;
    for (Transform* t = GetTransform().GetChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
         t != nullptr; t = t->GetChildCount() > 0 ? t->GetChild(0) : nullptr, ++i) {
        if (i == 0)
            continue;  // the root stays put
        // Each bone lags its parent by Phase, so the wave runs towards the tip.
        float a = Amplitude * std::sin(w - Phase * static_cast<float>(i));
        float b = Amplitude * 0.5f * std::cos(w * 0.7f - Phase * static_cast<float>(i));
        t->SetLocalRotation(Euler(b, a, 0.0f));
    }
}

}  // namespace engine
