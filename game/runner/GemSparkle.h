// GemSparkle: now and then a four-pointed glint flashes on a gem's crown, facing the camera,
// at one of a few facet points in turn. The glint is made once; flashing writes a transform.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class GemSparkle : public engine::Behaviour {
    POLYPOD_COMPONENT(GemSparkle)
public:
    void Visit(engine::FieldVisitor& v) override {
        engine::Behaviour::Visit(v);
        v("Size", Size);
        v("Period", Period);
        v("Flash", Flash);
        v("Height", Height);
    }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Length of the glint's points at the height of a flash, world units (before the gem's scale).
    float Size = 0.55f;
    /// Seconds from one flash to the next.
    float Period = 1.6f;
    /// Seconds a flash lasts.
    float Flash = 0.3f;
    /// Height of the gem's centre above this object, local units.
    float Height = 0.0f;

    /// 0 between flashes, rising to 1 and back during one (seconds of scaled time since enable).
    float GetGlow() const;
    /// The glint object (inactive between flashes).
    engine::GameObject* GetGlint() const;

private:
    engine::Ref<engine::GameObject> m_Glint;
    float m_Clock = 0.0f;
    int m_Flashes = 0;
};

}  // namespace game
