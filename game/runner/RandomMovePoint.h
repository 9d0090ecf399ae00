// RandomMovePoint: drifts around its rest position, one random straight move after another.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class RandomMovePoint : public engine::Behaviour {
    POLYPOD_COMPONENT(RandomMovePoint)
public:
    /// Half the side of the box of local targets.
    float Value = 5.0f;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Value", Value);
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MoveNext();
};

}  // namespace game
