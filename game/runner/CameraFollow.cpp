/*
 * Derives a target from the followed transform in each physics step and moves there; with no
 * player set, the object stays put.
 */
#include "game/runner/CameraFollow.h"

namespace game {

void CameraFollow::FixedUpdate() {
    if (!player)
        return;
    engine::Transform& self = GetTransform();
    engine::Vector3 followed = player->GetPosition();
    if (Clamp)
        followed = engine::Vector3(engine::Clamp(followed.x, ClampMin.x, ClampMax.x),
                                   engine::Clamp(followed.y, ClampMin.y, ClampMax.y),
                                   engine::Clamp(followed.z, ClampMin.z, ClampMax.z));
    const engine::Vector3 target = followed + offset;
    if (smooth) {
        const engine::Vector3 position = self.GetPosition();
        // A gap of 8 to a resting target shrinks to 4, 2, then 1, so the pace depends on the
        // physics step rate.
        self.SetPosition(position + (target - position) * 0.5f);
    } else {
        self.SetPosition(target);
    }
}

}  // namespace game
