// Player::IHit: the routine of the avatar's knock-back: input off, a quarter-second glide of the
// track coordinates to the landing point, then the lateral target taken from where it landed.
#include "engine/tween/Tween.h"
#include "game/runner/Player.h"

namespace game {

engine::Routine Player::IHit(engine::Vector3 pos) {
    // The routine runs on the avatar and dies with it.
    Player* p = this;
    p->CancelMovement();
    // The glide writes the movement step's own track coordinates.
    engine::Tween x =
        engine::Tween::To([p] { return p->GetXPos(); }, [p](float v) { p->SetXPos(v); }, pos.x, 0.25f)
            .SetTarget(p);
    engine::Tween z =
        engine::Tween::To([p] { return p->GetZPos(); }, [p](float v) { p->SetZPos(v); }, pos.z, 0.25f)
            .SetTarget(p);
    co_await engine::WaitForSeconds{0.25f};
    // Routines resume before tweens advance, so the glide may still owe its last frame: land it
    // now, so the lateral target is the landing point itself. The routine dies with the avatar.
    x.Complete();
    z.Complete();
    p->SetTargetPosition(p->GetXPos());
}

}  // namespace game
