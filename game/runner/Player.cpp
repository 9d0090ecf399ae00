/*
 * Runs the avatar through a level, from setup to win or fail. Init builds the body and opens
 * Update, which follows the ground and moves until the avatar is stopped. Count changes come in
 * through the hooks of the shared body, which play feedback and retarget the camera. End marks the
 * run as won and leads to the battle panel, while Fail hides the avatar and calls Finish a second
 * later to report the result.
 */
#include "game/runner/Player.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/CameraAnglePreset.h"
#include "game/runner/CameraControl.h"
#include "game/runner/GameContral.h"
#include "game/runner/Hit.h"
#include "game/runner/InputManager.h"
#include "game/runner/TriggerItem.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kGroundMask = 1 << 12;

}  // namespace

void Player::Awake() {
    Inst = this;
    Transform& t = GetTransform();
    HeadObj = t.Find("HeadObj");
    const bool found = FindBody(t);
    Multiple = 1.0f;
    IsWin = false;
    if (!found || HeadObj == nullptr) {
        engine::Log::Error(
            "Player '" + GetGameObject().GetName() +
            "' needs HeadObj/Head/Model, HeadObj/Head/Tip/Num and 52 foot points under Points");
    }
    // The root keeps this fixed height at the start; GetHeadH later applies the ground's height to
    // HeadObj alone.
    Vector3 p = t.GetPosition();
    p.y = Const::PlayerScale;
    t.SetPosition(p);
}

void Player::OnDestroy() {
    StopAllCoroutines();
    // The tween's getter and setter hold a bare this, so it must not outlive the avatar.
    iChangeH.Kill();
}

// The skin is chosen before ResetNum so that new tentacles are created wearing it. IsInit comes
// last, which keeps Update from moving a half-built body.
void Player::Init() {
    BasePlayer::Init();
    SelectSkin();
    ResetNum();
    Initialize();
    IsInit = true;
}

void Player::RemoveTentacle(bool /*hasDeadTentacles*/) {
    RemoveTentacle();
}

// The ray covers 10 above to 10 below pos, so the y passed in matters: from y = 0 it finds ground
// between 10 and -10.
Vector3 Player::GetPlanePos(const Vector3& pos) {
    if (auto hit = engine::Physics::Raycast(pos + engine::Vec3::Up() * 10.0f, engine::Vec3::Down(), 20.0f,
                                            kGroundMask))
        return hit->Point;
    return pos;
}

Vector3 Player::PlaceInitPos(const Vector3& p, float dx, float dz) {
    return GetPlanePos(Vector3(p.x + dx, 0.0f, p.z + dz * Const::PlayerScale));
}

// AdjustNum skips this hook when the count falls to zero, so a fatal loss gets the effect of Fail
// instead of the cut burst.
void Player::OnCountChanging(int num) {
    GameServices::Sdk().TriggerHaptic(num > 0 ? "light" : "failure");
    GameSounds::Play(num > 0 ? GameSounds::Grow : GameSounds::Cut);
    if (Head == nullptr)
        return;
    // A little ahead of the head: the monster walks on while the burst plays.
    if (Transform* effect = GameServices::Pool().GetResources(num > 0 ? "GrowPop" : "CutBits", nullptr))
        effect->SetPosition(Head->GetPosition() + engine::Vec3::Forward() * 1.2f);
}

void Player::OnBodyRefreshed(bool isInit) {
    RefreshOffset(isInit);
    if (GameContral::Inst)
        GameContral::Inst->RefreshAITipState(InitNum);
}

// For 32 tentacles the integer division picks CamHs[3] for the height, and the distance back is
// 1.6. Height therefore changes in steps of ten, distance with every tentacle.
Vector3 Player::GetCamOffsetFor(int tentacles) {
    const auto& hs = DataContral::Config.CamHs;
    const float up =
        hs.empty() ? 0.0f : static_cast<float>(ConfigEntry(hs, static_cast<size_t>(tentacles / 10), "CamHs"));
    return engine::Vec3::Up() * up + engine::Vec3::Back() * (static_cast<float>(tentacles) * 0.5f / 10.0f);
}

void Player::RefreshOffset(bool isInit) {
    const Vector3 o = GetCamOffsetFor(GetTentacleCount());
    if (isInit) {
        CamOffset = o;
        return;
    }
    // CamOffset may be in mid-glide here; it then differs from the target and the glide starts
    // over with a full second.
    if (CamOffset != o)
        ChangeOffset(o, 1.0f, nullptr);
}

void Player::ChangeOffset(const Vector3& h, float time, std::function<void()> action) {
    // Two live tweens would both write CamOffset, so the old one goes first and the new one starts
    // from wherever the offset stands.
    iChangeH.Kill();
    iChangeH = engine::Tween::To([this] { return CamOffset; }, [this](Vector3 v) { CamOffset = v; }, h, time)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this);
    if (action)
        iChangeH.OnComplete(std::move(action));
}

Vector3 Player::GetPlayerTop() {
    Vector3 b = HeadObj != nullptr ? HeadObj->GetPosition() : GetTransform().GetPosition();
    // CamScale blends the focus from the head (0) to TargetTra (1); 0.5 is the midpoint. The
    // camera offset is added afterwards, unblended.
    if (TargetTra)
        b = b + (TargetTra->GetPosition() - b) * engine::Clamp01(CamScale);
    return b + CamOffset;
}

void Player::Update() {
    // The tip hangs under the head, so its world x is put back on the avatar's each frame to keep
    // the number from swaying.
    if (Tip != nullptr) {
        Vector3 p = Tip->GetPosition();
        p.x = GetTransform().GetPosition().x;
        Tip->SetPosition(p);
    }
    // A development aid: never in a release build played as shipped.
    if (engine::Application::IsDebugBuild() && engine::Input::GetKeyDown(engine::Key::Space))
        DataContral::AddMoney(10000.0f);
    if (IsInit && !IsStop) {
        GetHeadH();
        Move();
    }
}

// A ray that hits nothing is no fall: the head just returns to its base height. Only ground found
// below -0.5 ends the run.
void Player::GetHeadH() {
    const Vector3 p = GetTransform().GetPosition();
    auto hit =
        engine::Physics::Raycast(p + engine::Vec3::Up() * 10.0f, engine::Vec3::Down(), 20.0f, kGroundMask);
    if (!hit) {
        Vector3 h = HeadObj->GetPosition();
        h.y = Const::PlayerScale;
        HeadObj->SetPosition(h);
        return;
    }
    Vector3 h = HeadObj->GetPosition();
    h.y = hit->Point.y + Const::PlayerScale;
    HeadObj->SetPosition(h);
    if (hit->Point.y < -0.5f) {
        GameSounds::Play(GameSounds::Drop);
        Stop();
        // Half a second passes before Fail, and the avatar may be gone by then, so the callback
        // holds a Ref.
        engine::Ref<Player> self(this);
        ToolManager::inst()->DoAction(0.5f, [self] {
            if (self)
                self->Fail();
        });
    }
}

void Player::End() {
    if (InputManager::Instance())
        InputManager::Instance()->IsReady = false;
    // The result is settled here; Finish only reads it.
    IsWin = true;
    m_HasInput = false;
    // Read once, so the glide has a fixed end: from z = 100 it stops at 110.
    const float z = GetTransform().GetPosition().z;
    engine::Tween::To([this] { return m_XPos; }, [this](float v) { m_XPos = v; }, 0.0f, 2.0f).SetTarget(this);
    engine::Tween::To([this] { return m_ZPos; }, [this](float v) { m_ZPos = v; }, z + 10.0f, 2.0f)
        .SetTarget(this);
    if (CameraControl::Inst)
        CameraControl::Inst->SwitchCamMode(CameraAnglePreset::Side, 0.5f);
    const auto& hs = DataContral::Config.CamHs;
    const float up = hs.size() > 5 ? static_cast<float>(hs[5]) : 0.0f;
    // The panel opens about 2.5 seconds after the finish line, 0.5 for the camera and 2 of
    // waiting, when the 2-second glide is over.
    ChangeOffset(Vector3(0.0f, up, -2.5f), 0.5f,
                 [] { ToolManager::inst()->DoAction(2.0f, [] { GameServices::Panels().ShowBattle(); }); });
}

// With levels {0, 10, 30}, stage 1 gives 11 and stage 9 gives 31. The added 1 matches
// GetTipNumber, and an empty list gives 1, the number shown for a count of 0.
int Player::GetStageTipNumber(int stage) {
    const std::vector<int>& lvs = DataContral::Config.EvolutionaryLVs;
    if (lvs.empty())
        return 1;
    const size_t at = std::min(static_cast<size_t>(std::max(stage, 0)), lvs.size() - 1);
    return lvs[at] + 1;
}

void Player::Hit(const Vector3& pos) {
    // The qualifier is needed: a bare Hit would name this method, not the free function.
    game::Hit(*this, pos);
}

void Player::FlashEdges() {
    if (!CameraControl::Inst)
        return;
    // Under the camera, so the frame stays on the screen's edges while the camera moves.
    Transform& cam = CameraControl::Inst->GetTransform();
    if (Transform* flash = GameServices::Pool().GetResources("EdgeFlash", &cam)) {
        flash->SetLocalPosition(engine::Vec3::Zero());
        flash->SetLocalRotation(engine::Identity());
    }
}

void Player::Fail() {
    // A drop and a count of zero can both end the run; the second must not play it again.
    if (m_FailPending)
        return;
    // Nothing resets this flag, so an avatar can fail once at most.
    m_FailPending = true;
    if (Head != nullptr) {
        if (Transform* effect = GameServices::Pool().GetResources("Death", nullptr))
            effect->SetPosition(Head->GetPosition());
    }
    if (InputManager::Instance())
        InputManager::Instance()->IsReady = false;
    m_HasInput = false;
    m_AutoMoveForward = false;
    GetGameObject().SetActive(false);
    engine::Ref<Player> self(this);
    // The wait runs on the ToolManager because the avatar itself is inactive by now.
    ToolManager::inst()->DoAction(1.0f, [self] {
        if (self)
            self->Finish();
    });
}

void Player::Finish() {
    const int level = DataContral::playerData ? DataContral::playerData->Level + 1 : 1;
    GameSounds::Play(IsWin ? GameSounds::Win : GameSounds::Fail);
    if (IsWin) {
        TriggerItem::ShowWinAtFinish();
        const float income = DataContral::Player ? DataContral::GetCurrentWorld().Income.GetValue() : 0.0f;
        // A Multiple of 2 with an income of 0.5 pays 100; without a saved game the income counts
        // as 0.
        GameServices::Panels().OpenWinPanel((Multiple + income) * 40.0f);
    } else {
        GameServices::Panels().OpenFailPanel();
    }
    GameServices::Sdk().LevelEnd(level, IsWin);
}

}  // namespace game
