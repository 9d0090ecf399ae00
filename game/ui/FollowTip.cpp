/*
 * Rotates the node to face the main camera found in Start, and does nothing without one.
 */
#include "game/ui/FollowTip.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void FollowTip::Start() {
    if (engine::Camera* main = engine::Camera::GetMain())
        Cam = &main->GetTransform();
}

void FollowTip::Update() {
    if (!Cam)
        return;
    const engine::Vector3 cam = Cam->GetPosition();
    // With IsIgnoreX a label at x 2 aims at x 2, so the look direction has no sideways part.
    const float x = IsIgnoreX ? GetTransform().GetPosition().x : cam.x;
    GetTransform().LookAt(engine::Vector3(x, cam.y, cam.z));
}

}  // namespace game
