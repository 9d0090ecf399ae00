#include "game/runner/Player.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/CameraAnglePreset.h"
#include "game/runner/FootPoint.h"
#include "game/runner/GameContral.h"
#include "game/runner/Hit.h"
#include "game/runner/InputManager.h"
#include "game/runner/RunnerHooks.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kGroundMask = 1 << 12;
constexpr const char* kTentacle = "Tentacl_UV";

// Content lists are trusted, but a short one must not read past its end.
template <class T>
const T& Entry(const std::vector<T>& list, size_t i, const char* what) {
    if (i >= list.size()) {
        engine::Log::Error(std::string("Config.") + what + " has no entry " + std::to_string(i) +
                           "; using its last");
        return list.back();
    }
    return list[i];
}

bool IsSkinMaterial(const std::string& name) {
    const auto& skins = DataContral::Config.Skins;
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

}  // namespace

void Player::Awake() {
    Inst = this;
    Transform& t = GetTransform();
    Head = t.Find("HeadObj/Head");
    HeadObj = t.Find("HeadObj");
    HeadModel = t.Find("HeadObj/Head/Model");
    Tip = t.Find("HeadObj/Head/Tip");
    if (Transform* num = t.Find("HeadObj/Head/Tip/Num"))
        TipNum = num->GetGameObject().GetComponent<engine::TextMesh>();
    Points.clear();
    if (Transform* points = t.Find("Points")) {
        for (Transform* child : points->GetChildren()) {
            if (auto* foot = child->GetGameObject().GetComponent<FootPoint>())
                Points.push_back(foot);
        }
    }
    Tentacles.clear();
    Multiple = 1.0f;
    TentaclePosSign = 1;
    IsWin = false;
    HeadMeshes.clear();
    m_HeadRenderers.clear();
    if (HeadModel != nullptr) {
        auto renderers = HeadModel->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>();
        for (size_t i = 1; i < renderers.size(); ++i)
            m_HeadRenderers.push_back(renderers[i]);
    }
    if (Head == nullptr || HeadObj == nullptr || HeadModel == nullptr || Tip == nullptr ||
        TipNum == nullptr ||
        Points.size() < static_cast<size_t>(Const::MaxTentacleNum + Const::DefaultTentacleNum)) {
        engine::Log::Error(
            "Player '" + GetGameObject().GetName() +
            "' needs HeadObj/Head/Model, HeadObj/Head/Tip/Num and 52 foot points under Points");
    }
    Vector3 p = t.GetPosition();
    p.y = Const::PlayerScale;
    t.SetPosition(p);
}

void Player::OnDestroy() {
    StopAllCoroutines();
    iChangeH.Kill();
}

void Player::Init() {
    BasePlayer::Init();
    SelectSkin();
    ResetNum();
    Initialize();
    IsInit = true;
}

void Player::SelectSkin() {
    const auto& skins = DataContral::Config.Skins;
    if (skins.empty() || !DataContral::Player)
        return;
    if (!m_HeadRenderers.empty()) {
        // Only the skin-coloured shell takes the skin; eyes, teeth and horns keep their look. The
        // authored material tells them apart, so this waits until the skin list is loaded.
        for (engine::MeshRenderer* r : m_HeadRenderers) {
            if (IsSkinMaterial(r->GetMaterial()))
                HeadMeshes.push_back(r);
        }
        m_HeadRenderers.clear();
    }
    const int index = DataContral::GetCurrentWorldData().CurrentSkinIndex;
    SkinMat = Entry(skins, static_cast<size_t>(std::max(index, 0)), "Skins");
    for (auto& tentacle : Tentacles) {
        if (tentacle && tentacle->MeshRenderer != nullptr)
            tentacle->MeshRenderer->SetMaterial(SkinMat);
    }
    for (engine::MeshRenderer* r : HeadMeshes)
        r->SetMaterial(SkinMat);
}

BaseTentacle* Player::Creat() {
    Transform* spawned = RunnerHooks::Spawn(kTentacle, &GetTransform());
    if (spawned == nullptr)
        return nullptr;
    auto* tentacle = spawned->GetGameObject().GetComponent<BaseTentacle>();
    if (tentacle == nullptr) {
        engine::Log::Error(std::string("Player: the pooled '") + kTentacle + "' has no BaseTentacle");
        return nullptr;
    }
    Tentacles.emplace_back(tentacle);
    tentacle->SetWide(GetWide(), true);
    if (tentacle->MeshRenderer != nullptr && !SkinMat.empty())
        tentacle->MeshRenderer->SetMaterial(SkinMat);
    return tentacle;
}

void Player::AddTentacle() {
    if (GetTentacleCount() >= static_cast<int>(Points.size()))
        return;  // no foot point left for it
    BaseTentacle* tentacle = Creat();
    if (tentacle == nullptr)
        return;
    const int index = GetTentacleCount() - 1;
    tentacle->Init(Head, &GetTransform(), index, Points[static_cast<size_t>(index)], GetRandomInitPos());
}

void Player::RemoveTentacle(bool /*hasDeadTentacles*/) {
    const int last = GetTentacleCount() - 1;
    for (size_t i = 0; i < Tentacles.size(); ++i) {
        BaseTentacle* tentacle = Tentacles[i].Get();
        if (tentacle != nullptr && tentacle->CurrentIndex == last) {
            Tentacles.erase(Tentacles.begin() + static_cast<std::ptrdiff_t>(i));
            tentacle->TakeBack(false);
            return;
        }
    }
}

void Player::ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) {
    auto it = std::find(Tentacles.begin(), Tentacles.end(), engine::Ref<BaseTentacle>(tentacle));
    if (it != Tentacles.end())
        Tentacles.erase(it);
    if (BaseTentacle* fresh = Creat())
        fresh->Init(Head, &GetTransform(), index, point, Vector3(0.0f));
}

Vector3 Player::GetPlanePos(const Vector3& pos) {
    if (auto hit = engine::Physics::Raycast(pos + engine::Vec3::Up() * 10.0f, engine::Vec3::Down(), 20.0f,
                                            kGroundMask))
        return hit->Point;
    return pos;
}

Vector3 Player::GetRandomInitPos() {
    TentaclePosSign = -TentaclePosSign;
    const Vector3 p = GetTransform().GetPosition();
    const int a = engine::Random::Range(-1, 1);
    const float r = engine::Random::Range(0.5f, 1.0f);
    return GetPlanePos(Vector3(p.x + static_cast<float>(a), 0.0f,
                               p.z + r * static_cast<float>(TentaclePosSign) * Const::PlayerScale));
}

void Player::ResetNum() {
    for (int i = GetTentacleCount(); i > 0; --i)
        RemoveTentacle(false);
    InitNum = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetLV() : 0;
    const int count = std::min(InitNum, Const::MaxTentacleNum) + Const::DefaultTentacleNum;
    for (int index = 0; index < count && index < static_cast<int>(Points.size()); ++index) {
        if (BaseTentacle* tentacle = Creat())
            tentacle->Init(Head, &GetTransform(), index, Points[static_cast<size_t>(index)],
                           GetRandomInitPos());
    }
    OnNumRefresh(true);
}

void Player::AdjustNum(int num) {
    const int old = InitNum;
    const int next = old + num;
    InitNum = std::max(next, 0);
    if (next <= 0) {
        Fail();
        return;
    }
    if (num > 0) {
        RunnerHooks::Haptic("light");
        const int k = std::min(Const::MaxTentacleNum, InitNum) - old;
        for (int i = 0; i < k; ++i)
            AddTentacle();
    }
    if (num < 0) {
        RunnerHooks::Haptic("failure");
        const int k = std::min(Const::MaxTentacleNum, old) - InitNum;
        for (int i = 0; i < k; ++i)
            RemoveTentacle(false);
    }
    OnNumRefresh(false);
}

void Player::OnNumRefresh(bool isInit) {
    RefreshWide();
    RefreshHeadH(isInit);
    RefreshModel();
    RefreshOffset(isInit);
    if (GameContral::Inst)
        GameContral::Inst->RefreshAITipState(InitNum);
    if (TipNum != nullptr)
        TipNum->SetText(std::to_string(InitNum + 1));
    if (HeadModel != nullptr) {
        Vector3 p = HeadModel->GetLocalPosition();
        p.y = engine::Clamp01(static_cast<float>(InitNum) / Const::MaxTentacleNum);
        HeadModel->SetLocalPosition(p);
    }
}

float Player::GetWide() const {
    return static_cast<float>(engine::Clamp(InitNum, 0, Const::MaxTentacleNum)) / Const::MaxTentacleNum;
}

float Player::GetHeadHeight() const {
    return Const::MinH + (Const::MaxH - Const::MinH) * engine::Clamp01(static_cast<float>(InitNum) / 70.0f);
}

void Player::RefreshWide() {
    const float wide = GetWide();
    for (auto& tentacle : Tentacles) {
        if (tentacle)
            tentacle->SetWide(wide, false);
    }
}

void Player::TweenHeadTo(float height, std::function<void()> then) {
    auto tween = engine::DOLocalMoveY(*Head, height, 0.2f);
    if (then)
        tween.OnComplete(std::move(then));
}

void Player::RefreshHeadH(bool isInit) {
    if (Head == nullptr)
        return;
    const float h = GetHeadHeight();
    if (isInit) {
        Head->SetLocalPosition(Vector3(0.0f, h, 0.0f));
        OldH = h;
        return;
    }
    engine::CompleteTweens(*Head);
    const float bounce = h >= OldH ? h + Const::HAdd : h - Const::HLess;
    engine::Ref<Transform> head(Head);
    TweenHeadTo(bounce, [head, h] {
        if (!head)
            return;
        engine::CompleteTweens(*head);
        engine::DOLocalMoveY(*head, h, 0.2f);
    });
}

int Player::GetHeadModelIndex(int num, int rank) {
    const auto& lvs = DataContral::Config.EvolutionaryLVs;
    int a = 0;
    while (a < static_cast<int>(lvs.size()) && lvs[static_cast<size_t>(a)] <= num)
        ++a;
    return std::max(0, std::min(a - 1, rank + 1));
}

void Player::RefreshModel() {
    if (HeadModel == nullptr || HeadModel->GetChildCount() == 0)
        return;
    const int rank = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetRank() : 0;
    int i = GetHeadModelIndex(InitNum, rank);
    if (i >= HeadModel->GetChildCount()) {
        engine::Log::Error("Player: no head model " + std::to_string(i) + "; showing the last");
        i = HeadModel->GetChildCount() - 1;
    }
    if (i != CurrentHeadIndex) {
        CurrentHeadIndex = i;
        if (Transform* effect = RunnerHooks::Spawn("Upgrade", Head))
            effect->SetPosition(Head->GetPosition());
    }
    ToolManager::SetAllChildActiveState(*HeadModel, false, {i});
    if (auto* adjust = HeadModel->GetChild(i)->GetGameObject().GetComponent<AdjustModel>())
        adjust->RefreshModel(InitNum);
    if (Tip != nullptr && !DataContral::Config.TipHs.empty()) {
        Vector3 p = Tip->GetLocalPosition();
        p.y = Entry(DataContral::Config.TipHs, static_cast<size_t>(i), "TipHs");
        Tip->SetLocalPosition(p);
    }
}

Vector3 Player::GetCamOffsetFor(int tentacles) {
    const auto& hs = DataContral::Config.CamHs;
    const float up =
        hs.empty() ? 0.0f : static_cast<float>(Entry(hs, static_cast<size_t>(tentacles / 10), "CamHs"));
    return engine::Vec3::Up() * up + engine::Vec3::Back() * (static_cast<float>(tentacles) * 0.5f / 10.0f);
}

void Player::RefreshOffset(bool isInit) {
    const Vector3 o = GetCamOffsetFor(GetTentacleCount());
    if (isInit) {
        CamOffset = o;
        return;
    }
    if (CamOffset != o)
        ChangeOffset(o, 1.0f, nullptr);
}

void Player::ChangeOffset(const Vector3& h, float time, std::function<void()> action) {
    iChangeH.Kill();
    iChangeH = engine::Tween::To([this] { return CamOffset; }, [this](Vector3 v) { CamOffset = v; }, h, time)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this);
    if (action)
        iChangeH.OnComplete(std::move(action));
}

Vector3 Player::GetPlayerTop() {
    Vector3 b = HeadObj != nullptr ? HeadObj->GetPosition() : GetTransform().GetPosition();
    if (TargetTra)
        b = b + (TargetTra->GetPosition() - b) * engine::Clamp01(CamScale);
    return b + CamOffset;
}

void Player::Update() {
    if (Tip != nullptr) {
        Vector3 p = Tip->GetPosition();
        p.x = GetTransform().GetPosition().x;
        Tip->SetPosition(p);
    }
    if (engine::Input::GetKeyDown(engine::Key::Space) && RunnerHooks::SetMoney)
        RunnerHooks::SetMoney(10000.0f);
    if (IsInit && !IsStop) {
        GetHeadH();
        Move();
    }
}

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
        Stop();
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
    IsWin = true;
    m_HasInput = false;
    const float z = GetTransform().GetPosition().z;
    engine::Tween::To([this] { return m_XPos; }, [this](float v) { m_XPos = v; }, 0.0f, 2.0f).SetTarget(this);
    engine::Tween::To([this] { return m_ZPos; }, [this](float v) { m_ZPos = v; }, z + 10.0f, 2.0f)
        .SetTarget(this);
    if (RunnerHooks::SwitchCamMode)
        RunnerHooks::SwitchCamMode(static_cast<int>(CameraAnglePreset::Side), 0.5f);
    const auto& hs = DataContral::Config.CamHs;
    const float up = hs.size() > 5 ? static_cast<float>(hs[5]) : 0.0f;
    ChangeOffset(Vector3(0.0f, up, -2.5f), 0.5f, [] {
        ToolManager::inst()->DoAction(2.0f, [] {
            if (RunnerHooks::ShowBattle)
                RunnerHooks::ShowBattle();
        });
    });
}

void Player::Hit(const Vector3& pos) {
    game::Hit(*this, pos);
}

void Player::Fail() {
    // A drop and a count of zero can both end the run; the second must not play it again.
    if (m_FailPending)
        return;
    m_FailPending = true;
    if (Head != nullptr) {
        if (Transform* effect = RunnerHooks::Spawn("Death", nullptr))
            effect->SetPosition(Head->GetPosition());
    }
    if (InputManager::Instance())
        InputManager::Instance()->IsReady = false;
    m_HasInput = false;
    m_AutoMoveForward = false;
    GetGameObject().SetActive(false);
    engine::Ref<Player> self(this);
    ToolManager::inst()->DoAction(1.0f, [self] {
        if (self)
            self->Finish();
    });
}

void Player::Finish() {
    const int level = DataContral::playerData ? DataContral::playerData->Level + 1 : 1;
    if (IsWin) {
        const float income = DataContral::Player ? DataContral::GetCurrentWorld().Income.GetValue() : 0.0f;
        if (RunnerHooks::OpenWinPanel)
            RunnerHooks::OpenWinPanel((Multiple + income) * 40.0f);
    } else if (RunnerHooks::OpenFailPanel) {
        RunnerHooks::OpenFailPanel();
    }
    if (RunnerHooks::LevelEnd)
        RunnerHooks::LevelEnd(level, IsWin);
}

}  // namespace game
