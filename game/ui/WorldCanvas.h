// WorldCanvas: the scene's world-space layer on which number tips float over the 3D scene.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace game {

class WorldCanvas : public engine::Behaviour {
    POLYPOD_COMPONENT(WorldCanvas)
public:
    static inline engine::Ref<WorldCanvas> Inst;

    /// The child "Tip", bound at creation.
    engine::Ref<engine::Transform> Tip;

    void Awake() override;
    void Init() {}
    /// A "WorldTip" at (pos.x, 0.1, pos.z) showing lv with one decimal below 1000; nothing for 0.
    void ShowTip(const engine::Vector3& pos, float lv);
};

}  // namespace game
