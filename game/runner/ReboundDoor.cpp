/*
 * While a player exists, turns a trigger entry into a Hit on it, at the point of the entering
 * collider's bounds closest to this door.
 */
#include "game/runner/ReboundDoor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/runner/Hit.h"
#include "game/runner/Player.h"

namespace game {

void ReboundDoor::Awake() {
    Collider = GetGameObject().GetComponent<engine::BoxCollider>();
}

void ReboundDoor::OnTriggerEnter(engine::Collider& other) {
    if (!Player::Inst)
        return;
    Hit(*Player::Inst, other.ClosestPointOnBounds(GetTransform().GetPosition()));
}

}  // namespace game
