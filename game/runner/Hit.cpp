#include "game/runner/Hit.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "game/foundation/GameSounds.h"
#include "game/runner/Player.h"

namespace game {

engine::Vector3 GetHitLanding(const engine::Vector3& p, const engine::Vector3& pos, float maxX) {
    const engine::Vector3 away = engine::SafeNormalize(engine::Vector3(p.x - pos.x, 0.0f, p.z - pos.z));
    engine::Vector3 landing = p + away * 5.0f;
    // A bound that was never set (0) or is negative still holds the avatar on the centre line.
    const float bound = std::max(maxX, 0.0f);
    landing.x = std::clamp(landing.x, -bound, bound);
    return landing;
}

void Hit(Player& player, const engine::Vector3& pos) {
    GameSounds::Play(GameSounds::Knockback);
    Player::FlashEdges();
    const engine::Vector3 landing =
        GetHitLanding(player.GetTransform().GetPosition(), pos, player.m_MaxXPosition);
    player.StartCoroutine(player.IHit(landing));
}

}  // namespace game
