// IHit: the routine of the avatar's knock-back: input off, a quarter-second glide of the track
// coordinates to the landing point, then the lateral target taken from where it landed.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

class Player;

/// Start it on the avatar: player.StartCoroutine(IHit(player, landing)).
engine::Routine IHit(engine::Ref<Player> player, engine::Vector3 pos);

}  // namespace game
