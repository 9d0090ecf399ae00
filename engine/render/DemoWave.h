// DemoWave: swings a chain of bones in a travelling wave, for the renderer's demo scene.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class DemoWave : public Behaviour {
    POLYPOD_COMPONENT(DemoWave)
public:
    void Visit(FieldVisitor& v) override;
    void Update() override;
    /// Poses the chain for a time in seconds (Update uses the game time).
    void Pose(float time);

    float Amplitude = 25.0f;  // degrees per bone
    float Frequency = 0.8f;   // waves per second
    float Phase = 0.6f;       // radians between neighbouring bones
};

}  // namespace engine
