// The avatar's strike at the end of a won run (Player::AttackBoss). A giant whip grows from the
// head and lashes out; 1.9 s later the boss goes limp and flies off a distance set by the
// player's timing and the avatar's count, the camera's target slides onto it, and the result
// follows 3 s after the flight.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class Player;

/// k = clamp(multiple * initNum / 100, 0, 1): the boss flies k * 120 units forward in k * 5 s.
float GetBossFlightScale(float multiple, int initNum);

/// The strike 1.9 s after the whip: the boss at "Reward/BossPuppet" under the level map goes
/// limp, sparks fly and the boss is knocked off; Finish runs 3 s after its flight ends. Without a
/// map or boss the result still follows (logged), so a run never stalls.
void StrikeBoss(Player& player, float multiple);

}  // namespace game
