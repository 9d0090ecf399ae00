#include "game/runner/ReboundDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/runner/Player.h"

namespace game {

namespace {

// The avatar's knock-back belongs to the level's ending code; until the avatar offers Hit the
// bumper only says it was touched.
template <class P>
void KnockBack(P& player, const engine::Vector3& point) {
    if constexpr (requires { player.Hit(point); })
        player.Hit(point);
    else
        engine::Log::Info("ReboundDoor: hit without a knock-back");
}

}  // namespace

void ReboundDoor::Awake() {
    Collider = GetGameObject().GetComponent<engine::BoxCollider>();
}

void ReboundDoor::OnTriggerEnter(engine::Collider& other) {
    if (!Player::Inst)
        return;
    KnockBack(*Player::Inst, other.ClosestPointOnBounds(GetTransform().GetPosition()));
}

}  // namespace game
