#include "game/runner/CameraFollow.h"

namespace game {

void CameraFollow::FixedUpdate() {
    if (!player)
        return;
    engine::Transform& self = GetTransform();
    const engine::Vector3 target = player->GetPosition() + offset;
    if (smooth) {
        const engine::Vector3 position = self.GetPosition();
        self.SetPosition(position + (target - position) * 0.5f);
    } else {
        self.SetPosition(target);
    }
}

}  // namespace game
