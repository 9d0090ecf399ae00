/*
 * Plays the avatar's final blow as a chain of delayed calls and tweens: whip and flinch, then hit,
 * flight, landing and result. Player::AttackBoss schedules StrikeBoss, which starts the camera and
 * flight tweens side by side; the end of the forward tween triggers the landing and the wait for
 * Finish. One flight scale sets distance, arc height and duration together. The callbacks of the
 * delayed calls and movement tweens reach the player and the boss through engine::Ref and test it
 * first, since either may be gone by then.
 */
#include "game/runner/AttackBoss.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/BossIdle.h"
#include "game/runner/CameraControl.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/runner/WhipTentacle.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

// Null without a level, a map or that child. Both callers cope: the flinch is skipped, and the
// strike goes straight to the result.
Transform* FindBoss() {
    if (GameContral::Inst && GameContral::Inst->Map)
        return GameContral::Inst->Map->Find("Reward/BossPuppet");
    return nullptr;
}

// The hit lands in slow motion and eases back to full speed over real time, so tweens, physics
// and particles all slow together and the flight keeps its length in game time.
void SlowMotion() {
    engine::Time::SetTimeScale(kStrikeTimeScale);
    // The tween runs on unscaled time; otherwise the slow time scale it is raising would slow the
    // tween itself.
    engine::Tween::To([] { return engine::Time::GetTimeScale(); },
                      [](float v) { engine::Time::SetTimeScale(v); }, 1.0f, kSlowMotionSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true);
}

void SetTrail(Transform& boss, bool on) {
    Transform* trail = boss.Find("Trail");
    if (trail == nullptr)
        return;
    auto* effect = trail->GetGameObject().GetComponent<engine::ParticleEffect>();
    if (on)
        trail->GetGameObject().SetActive(true);
    else if (effect != nullptr)
        effect->Stop();  // what is already in the air fades on its own
}

void Land(Transform& boss) {
    SetTrail(boss, false);
    if (Transform* burst = GameServices::Pool().GetResources("BossLand", nullptr))
        burst->SetPosition(boss.GetPosition());
}

void FinishLater(engine::Ref<Player> player, float delay) {
    ToolManager::inst()->DoAction(delay, [player] {
        if (player)
            player->Finish();
    });
}

void GrowWhip(Player& player) {
    engine::GameObject* tpl = engine::Resources::Load("Tentacl_A");
    if (tpl == nullptr)
        return;  // Resources logged it; the strike still follows
    engine::GameObject* whip = engine::Instantiate(*tpl);
    if (whip == nullptr)
        return;
    const Vector3 at =
        player.Head != nullptr ? player.Head->GetPosition() : player.GetTransform().GetPosition();
    whip->GetTransform().SetPositionAndRotation(at, engine::Euler(-75.0f, 180.0f, 0.0f));
    if (auto* tentacle = whip->GetComponent<WhipTentacle>())
        tentacle->Creat(player.GetWide(), player.SkinMat);
    else
        engine::Log::Error("AttackBoss: \"Tentacl_A\" has no WhipTentacle");
}

}  // namespace

// Example: multiple 1.5 with a count of 40 gives 0.6, so the boss flies 72 units in 1.8 s and
// peaks 6.4 above its start. With a count of 80 the product is 1.2 and is cut to 1.
float GetBossFlightScale(float multiple, int initNum) {
    return std::clamp(multiple * static_cast<float>(initNum) / 100.0f, 0.0f, 1.0f);
}

void Player::AttackBoss(float multiple) {
    GrowWhip(*this);
    if (Transform* boss = FindBoss()) {
        if (auto* idle = boss->GetGameObject().GetComponentInChildren<BossIdle>())
            idle->Flinch();
    }
    engine::Ref<Player> self(this);
    // Scheduled whether or not a boss was found, because StrikeBoss is what leads on to the
    // result.
    ToolManager::inst()->DoAction(1.9f, [self, multiple] {
        if (self)
            StrikeBoss(*self, multiple);
    });
}

void StrikeBoss(Player& player, float multiple) {
    engine::Ref<Player> self(&player);
    if (CameraControl::Inst)
        CameraControl::Inst->SwitchCamMode(CameraAnglePreset::Boss, 0.5f);
    // A fresh lookup, so nothing rests on a boss pointer taken 1.9 s earlier.
    Transform* boss = FindBoss();
    if (boss == nullptr) {
        engine::Log::Error("AttackBoss: no boss at \"Reward/BossPuppet\" under the level map");
        FinishLater(self, kResultDelay);
        return;
    }
    GameSounds::Play(GameSounds::BossImpact);
    SlowMotion();
    if (auto* puppet = boss->GetGameObject().GetComponentInChildren<engine::RagdollPuppet>())
        puppet->SetDead();
    if (Transform* spark = GameServices::Pool().GetResources("Spark", nullptr))
        spark->SetPosition(boss->GetPosition() + Vector3(0.0f, 3.0f, 0.0f));
    const float k = GetBossFlightScale(multiple, player.InitNum);
    const float flight = k * kFlightSecondsPerScale;
    // Set before the CamScale tween starts, as CamScale is the fraction of the way from the avatar
    // to this target.
    player.TargetTra = boss;
    Player* p = &player;
    // First the camera frames the monster and the boss together; as the boss flies it takes over.
    engine::Tween::To([p] { return p->CamScale; }, [p](float v) { p->CamScale = v; }, kFramingScale, 0.5f)
        .SetTarget(p)
        .OnComplete([p, flight] {
            // The 0.3 s floor keeps a weak hit from snapping the camera across: k = 0.05 flies for
            // 0.15 s, yet the camera still takes 0.3 s.
            engine::Tween::To([p] { return p->CamScale; }, [p](float v) { p->CamScale = v; }, 1.0f,
                              std::max(0.3f, flight))
                .SetEase(engine::Ease::InOutQuad)
                .SetTarget(p);
        });
    SetTrail(*boss, k > 0.0f);
    // Copied by value, because the boss's position changes in flight while the fall still needs
    // the starting height.
    const Vector3 from = boss->GetPosition();
    // An arc: up by a height that grows with the flight, down onto the ground 1 above the start.
    const float peak = from.y + 1.0f + kPeakPerScale * k;
    engine::Ref<Transform> bossRef(boss);
    // Rise and fall take half the flight each, with a floor of 0.01 s for when k is 0. Easing out
    // on the way up and in on the way down makes the boss slow at the top, like a thrown body.
    engine::DOMoveY(*boss, peak, std::max(0.01f, flight * 0.5f))
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([bossRef, from, flight] {
            if (bossRef)
                engine::DOMoveY(*bossRef, from.y + 1.0f, std::max(0.01f, flight * 0.5f))
                    .SetEase(engine::Ease::InQuad);
        });
    // A flight of zero length (count 0) still completes, so the result is never lost.
    engine::DOMoveZ(*boss, from.z + k * 120.0f, flight)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, bossRef] {
            if (bossRef)
                Land(*bossRef);
            // Outside the boss test, so the result does not depend on the boss still existing when
            // the flight ends.
            FinishLater(self, kResultDelay);
        });
}

}  // namespace game
