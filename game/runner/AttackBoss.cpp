#include "game/runner/AttackBoss.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/CameraControl.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/runner/WhipTentacle.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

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

float GetBossFlightScale(float multiple, int initNum) {
    return std::clamp(multiple * static_cast<float>(initNum) / 100.0f, 0.0f, 1.0f);
}

void Player::AttackBoss(float multiple) {
    GrowWhip(*this);
    engine::Ref<Player> self(this);
    ToolManager::inst()->DoAction(1.9f, [self, multiple] {
        if (self)
            StrikeBoss(*self, multiple);
    });
}

void StrikeBoss(Player& player, float multiple) {
    engine::Ref<Player> self(&player);
    if (CameraControl::Inst)
        CameraControl::Inst->SwitchCamMode(CameraAnglePreset::Boss, 0.5f);
    Transform* boss = nullptr;
    if (GameContral::Inst && GameContral::Inst->Map)
        boss = GameContral::Inst->Map->Find("Reward/BossPuppet");
    if (boss == nullptr) {
        engine::Log::Error("AttackBoss: no boss at \"Reward/BossPuppet\" under the level map");
        FinishLater(self, 3.0f);
        return;
    }
    GameSounds::Play(GameSounds::BossImpact);
    if (auto* puppet = boss->GetGameObject().GetComponentInChildren<engine::RagdollPuppet>())
        puppet->SetDead();
    if (Transform* spark = GameServices::Pool().GetResources("Spark", nullptr))
        spark->SetPosition(boss->GetPosition() + Vector3(0.0f, 3.0f, 0.0f));
    const float k = GetBossFlightScale(multiple, player.InitNum);
    player.TargetTra = boss;
    Player* p = &player;
    engine::Tween::To([p] { return p->CamScale; }, [p](float v) { p->CamScale = v; }, 1.0f, 0.5f)
        .SetTarget(p);
    const Vector3 from = boss->GetPosition();
    engine::DOMoveY(*boss, from.y + 1.0f, 1.0f);
    // A flight of zero length (count 0) still completes, so the result is never lost.
    engine::DOMoveZ(*boss, from.z + k * 120.0f, k * 5.0f).OnComplete([self] { FinishLater(self, 3.0f); });
}

}  // namespace game
