// Player: the runner avatar, a head carried by stepping tentacles. It owns the count, the
// tentacles and foot points, the head's height and evolution model, the thickness, the skin, the
// number over the head and the camera's target offset.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/runner/BasePlayer.h"
#include "game/runner/MonsterBody.h"

namespace game {

class Player : public BasePlayer, public MonsterBody {
    POLYPOD_COMPONENT(Player)
public:
    static inline engine::Ref<Player> Inst;

    /// Carrier of the head; its world height follows the ground.
    engine::Transform* HeadObj = nullptr;
    engine::Vector3 CamOffset{0.0f};
    engine::Tween iChangeH;
    bool IsInit = false;
    bool IsWin = false;
    float Multiple = 1.0f;
    engine::Ref<engine::Transform> TargetTra;
    float CamScale = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init() override;
    engine::Vector3 GetPlayerTop() override;

    using MonsterBody::RemoveTentacle;
    /// Every caller passes false; there are no dead tentacles to skip.
    void RemoveTentacle(bool hasDeadTentacles);
    /// The ground point under pos (layer 12, from 10 above, 20 down), or pos without ground.
    /// It reads no avatar state, so bodies in scenes without an avatar can use it too.
    static engine::Vector3 GetPlanePos(const engine::Vector3& pos);
    void RefreshOffset(bool isInit);
    void GetHeadH();

    // The level's ending.
    /// The finish line: input off, glide to the centre line and 10 on, side view, attack control.
    void End();
    void Fail();
    void Finish();
    void SetMultiple(float m) { Multiple = m; }
    /// Knocked back 5 units away from pos (horizontally), landing inside the lateral bound.
    void Hit(const engine::Vector3& pos);
    /// The knock-back's glide to the landing point pos; started on the avatar by Hit, so it
    /// stops with the avatar.
    engine::Routine IHit(engine::Vector3 pos);
    /// The strike at the end of a won run. multiple is the timing factor of the attack control
    /// (1.2, 1, 0.7 or 0.5); it sets only the boss's flight, never the payout.
    void AttackBoss(float multiple);
    /// A diamond picked up: money + 1 (WorldModel::AddMoney), then the coin flight from pos, the
    /// diamond's position already converted to the UI plane.
    void AddDiamond(const engine::Vector3& pos);
    /// The screen's edges flash red: a wall, a trap or a bumper hurt.
    static void FlashEdges();

    /// The number over the head (the count + 1) from which head stage `stage` shows, the rank
    /// allowing: EvolutionaryLVs[stage] + 1, the last entry past the end. The evolution labels
    /// read it, so they name what the player sees on the tip.
    static int GetStageTipNumber(int stage);
    /// up * CamHs[n / 10] + back * (n * 0.5 / 10), n tentacle objects.
    static engine::Vector3 GetCamOffsetFor(int tentacles);

protected:
    engine::Component& GetAvatar() override { return *this; }
    /// Toward or away from the camera by the body's scale, on the ground under it.
    engine::Vector3 PlaceInitPos(const engine::Vector3& p, float dx, float dz) override;
    void OnCountChanging(int num) override;
    /// A count of zero ends the run.
    void OnCountEmptied() override { Fail(); }
    void OnBodyRefreshed(bool isInit) override;
    int GetTipNumber() const override { return InitNum + 1; }

private:
    void ChangeOffset(const engine::Vector3& h, float time, std::function<void()> action);

    bool m_FailPending = false;
};

}  // namespace game
