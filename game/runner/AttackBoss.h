// The avatar's strike at the end of a won run (Player::AttackBoss). A giant whip grows from the
// head and lashes out while the boss flinches; 1.9 s later the hit lands in slow motion, the boss
// goes limp and flies off in an arc with a trail, a distance set by the player's timing and the
// avatar's count. The camera frames both, then follows the boss to its landing burst; the result
// follows 1.2 s after the landing.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class Player;

/// Game seconds of flight per unit of k; 3 s at most, where a longer glide only makes the player wait.
inline constexpr float kFlightSecondsPerScale = 3.0f;
/// Seconds from the landing to the result.
inline constexpr float kResultDelay = 1.2f;
/// The time scale the strike lands at, and the real seconds it takes to ease back to 1.
inline constexpr float kStrikeTimeScale = 0.2f;
inline constexpr float kSlowMotionSeconds = 0.6f;
/// The camera's target sits this far from the monster to the boss while it frames both.
inline constexpr float kFramingScale = 0.5f;
/// Height of the flight's arc above its ends at k = 1.
inline constexpr float kPeakPerScale = 9.0f;

/// k = clamp(multiple * initNum / 100, 0, 1): the boss flies k * 120 units forward in
/// k * kFlightSecondsPerScale s.
float GetBossFlightScale(float multiple, int initNum);

/// The strike 1.9 s after the whip: the boss at "Reward/BossPuppet" under the level map goes
/// limp, sparks fly and the boss is knocked off; Finish runs kResultDelay s after it lands. Without a
/// map or boss the result still follows (logged), so a run never stalls.
void StrikeBoss(Player& player, float multiple);

}  // namespace game
