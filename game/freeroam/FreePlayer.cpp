#include "game/freeroam/FreePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Joystick.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/ResourcesType.h"
#include "game/freeroam/Unlock.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/AttackTentacle.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/FootPoint.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerHooks.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kTentacle = "Tentacl_UV";

bool IsSkinMaterial(const std::string& name) {
    const auto& skins = DataContral::Config.Skins;
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

MainPanel* GetMainPanel() {
    return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
}

}  // namespace

void FreePlayer::Awake() {
    Inst = this;
    joystick = engine::FindObjectOfType<engine::Joystick>();
    Transform& t = GetTransform();
    Head = t.Find("HeadObj/Head");
    if (Transform* tentacle = t.Find("HeadObj/Head/Tentacle"))
        Attack = tentacle->GetGameObject().GetComponent<AttackTentacle>();
    Points.clear();
    if (Transform* points = t.Find("Points")) {
        for (Transform* child : points->GetChildren()) {
            if (auto* foot = child->GetGameObject().GetComponent<FootPoint>())
                Points.push_back(foot);
        }
    }
    Tentacles.clear();
    HeadModel = t.Find("HeadObj/Head/Model");
    Tip = t.Find("HeadObj/Head/Tip");
    if (Transform* num = t.Find("HeadObj/Head/Tip/Num"))
        TipNum = num->GetGameObject().GetComponent<engine::TextMesh>();
    HeadMeshes.clear();
    m_HeadRenderers.clear();
    if (HeadModel != nullptr) {
        auto renderers = HeadModel->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>();
        for (size_t i = 1; i < renderers.size(); ++i)
            m_HeadRenderers.push_back(renderers[i]);
    }
    if (Head == nullptr || HeadModel == nullptr || Tip == nullptr || TipNum == nullptr || Attack == nullptr ||
        Points.size() < static_cast<size_t>(Const::MaxTentacleNum + Const::DefaultTentacleNum)) {
        engine::Log::Error("FreePlayer '" + GetGameObject().GetName() +
                           "' needs HeadObj/Head/Model, HeadObj/Head/Tip/Num, HeadObj/Head/Tentacle and 52 "
                           "foot points under Points");
    }
    if (Attack != nullptr)
        Attack->GetGameObject().SetActive(false);
}

void FreePlayer::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    if (!joystick)
        joystick = engine::FindObjectOfType<engine::Joystick>();
    if (joystick)
        joystick->onValueChanged.AddListener(this, [this](engine::Vector2 v) { Steer(v); });
    SelectSkin();
    ResetNum();
}

void FreePlayer::LateUpdate() {
    // The number board was made for a body that always faces the track; it keeps facing that way
    // while this body turns.
    if (Tip != nullptr)
        Tip->SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void FreePlayer::OnDestroy() {
    if (joystick)
        joystick->onValueChanged.RemoveListener(this);
    StopAllCoroutines();
}

void FreePlayer::Steer(const engine::Vector2& v) {
    if (rigidbody == nullptr)
        return;
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    if (m == 0.0f) {
        rigidbody->SetVelocity(Vector3(0.0f));
        rigidbody->SetAngularVelocity(Vector3(0.0f));
        return;
    }
    const Vector3 d = engine::SafeNormalize(Vector3(v.x, 0.0f, v.y));
    rigidbody->SetVelocity(d * m * static_cast<float>(Speed) * engine::Time::GetDeltaTime());
    if (d != Vector3(0.0f)) {
        Transform& t = GetTransform();
        t.SetRotation(engine::Nlerp(t.GetRotation(), engine::LookRotation(d, engine::Vec3::Up()), 0.25f));
    }
}

// ---- the body, as on the runner avatar -------------------------------------------------------

void FreePlayer::SelectSkin() {
    const auto& skins = DataContral::Config.Skins;
    if (skins.empty() || !DataContral::Player)
        return;
    if (!m_HeadRenderers.empty()) {
        for (engine::MeshRenderer* r : m_HeadRenderers) {
            if (IsSkinMaterial(r->GetMaterial()))
                HeadMeshes.push_back(r);
        }
        m_HeadRenderers.clear();
    }
    const int index = std::max(DataContral::GetCurrentWorldData().CurrentSkinIndex, 0);
    SkinMat = skins[std::min(static_cast<size_t>(index), skins.size() - 1)];
    for (auto& tentacle : Tentacles) {
        if (tentacle && tentacle->MeshRenderer != nullptr)
            tentacle->MeshRenderer->SetMaterial(SkinMat);
    }
    for (engine::MeshRenderer* r : HeadMeshes)
        r->SetMaterial(SkinMat);
    if (Attack != nullptr && Attack->MeshRenderer != nullptr)
        Attack->MeshRenderer->SetMaterial(SkinMat);
}

BaseTentacle* FreePlayer::Creat() {
    Transform* spawned = RunnerHooks::Spawn(kTentacle, &GetTransform());
    if (spawned == nullptr)
        return nullptr;
    auto* tentacle = spawned->GetGameObject().GetComponent<BaseTentacle>();
    if (tentacle == nullptr) {
        engine::Log::Error(std::string("FreePlayer: the pooled '") + kTentacle + "' has no BaseTentacle");
        return nullptr;
    }
    Tentacles.emplace_back(tentacle);
    tentacle->SetWide(GetWide(), true);
    if (tentacle->MeshRenderer != nullptr && !SkinMat.empty())
        tentacle->MeshRenderer->SetMaterial(SkinMat);
    return tentacle;
}

void FreePlayer::AddTentacle() {
    if (GetTentacleCount() >= static_cast<int>(Points.size()))
        return;
    BaseTentacle* tentacle = Creat();
    if (tentacle == nullptr)
        return;
    const int index = GetTentacleCount() - 1;
    tentacle->Init(Head, &GetTransform(), index, Points[static_cast<size_t>(index)], GetRandomInitPos());
}

void FreePlayer::RemoveTentacle() {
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

void FreePlayer::ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) {
    auto it = std::find(Tentacles.begin(), Tentacles.end(), engine::Ref<BaseTentacle>(tentacle));
    if (it != Tentacles.end())
        Tentacles.erase(it);
    if (BaseTentacle* fresh = Creat())
        fresh->Init(Head, &GetTransform(), index, point, Vector3(0.0f));
}

Vector3 FreePlayer::GetRandomInitPos() {
    TentaclePosSign = -TentaclePosSign;
    const Vector3 p = GetTransform().GetPosition();
    const int a = engine::Random::Range(-1, 1);
    const float r = engine::Random::Range(0.5f, 1.0f);
    return Vector3(p.x + static_cast<float>(a), 0.0f, p.z + r * static_cast<float>(TentaclePosSign));
}

void FreePlayer::ResetNum() {
    for (int i = GetTentacleCount(); i > 0; --i)
        RemoveTentacle();
    InitNum = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetLV() : 0;
    const int count = std::min(InitNum, Const::MaxTentacleNum) + Const::DefaultTentacleNum;
    for (int index = 0; index < count && index < static_cast<int>(Points.size()); ++index) {
        if (BaseTentacle* tentacle = Creat())
            tentacle->Init(Head, &GetTransform(), index, Points[static_cast<size_t>(index)],
                           GetRandomInitPos());
    }
    OnNumRefresh(true);
}

void FreePlayer::AdjustNum(int num) {
    const int old = InitNum;
    const int next = old + num;
    if (next <= 0) {
        InitNum = 0;
        return;
    }
    InitNum = next;
    if (num > 0) {
        const int k = std::min(Const::MaxTentacleNum, InitNum) - std::min(Const::MaxTentacleNum, old);
        for (int i = 0; i < k; ++i)
            AddTentacle();
    }
    if (num < 0) {
        const int k = std::min(Const::MaxTentacleNum, old) - std::min(Const::MaxTentacleNum, InitNum);
        for (int i = 0; i < k; ++i)
            RemoveTentacle();
    }
    OnNumRefresh(false);
}

void FreePlayer::OnNumRefresh(bool isInit) {
    RefreshWide();
    RefreshHeadH(isInit);
    RefreshModel();
    if (TipNum != nullptr)
        TipNum->SetText(std::to_string(InitNum));
    if (HeadModel != nullptr) {
        Vector3 p = HeadModel->GetLocalPosition();
        p.y = engine::Clamp01(static_cast<float>(InitNum) / Const::MaxTentacleNum);
        HeadModel->SetLocalPosition(p);
    }
}

float FreePlayer::GetWide() const {
    return static_cast<float>(engine::Clamp(InitNum, 0, Const::MaxTentacleNum)) / Const::MaxTentacleNum;
}

void FreePlayer::RefreshWide() {
    const float wide = GetWide();
    for (auto& tentacle : Tentacles) {
        if (tentacle)
            tentacle->SetWide(wide, false);
    }
}

void FreePlayer::RefreshHeadH(bool isInit) {
    if (Head == nullptr)
        return;
    const float h =
        Const::MinH + (Const::MaxH - Const::MinH) * engine::Clamp01(static_cast<float>(InitNum) / 70.0f);
    if (isInit) {
        Head->SetLocalPosition(Vector3(0.0f, h, 0.0f));
        OldH = h;
        return;
    }
    engine::CompleteTweens(*Head);
    const float bounce = h >= OldH ? h + Const::HAdd : h - Const::HLess;
    OldH = h;
    engine::Ref<Transform> head(Head);
    engine::DOLocalMoveY(*Head, bounce, 0.2f).OnComplete([head, h] {
        if (!head)
            return;
        engine::CompleteTweens(*head);
        engine::DOLocalMoveY(*head, h, 0.2f);
    });
}

void FreePlayer::RefreshModel() {
    if (HeadModel == nullptr || HeadModel->GetChildCount() == 0)
        return;
    const int rank = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetRank() : 0;
    int i = Player::GetHeadModelIndex(InitNum, rank);
    if (i >= HeadModel->GetChildCount()) {
        engine::Log::Error("FreePlayer: no head model " + std::to_string(i) + "; showing the last");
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
    const auto& tips = DataContral::Config.TipHs;
    if (Tip != nullptr && !tips.empty()) {
        Vector3 p = Tip->GetLocalPosition();
        p.y = tips[std::min(static_cast<size_t>(i), tips.size() - 1)];
        Tip->SetLocalPosition(p);
    }
}

// ---- catching people -------------------------------------------------------------------------

void FreePlayer::EnterAttackRange(AI* person) {
    if (IsAttack || person == nullptr || Attack == nullptr)
        return;
    engine::Log::Info(person->GetGameObject().GetName());
    Attack->GetGameObject().SetActive(true);
    IsAttack = true;
    Attack->Attack(person, GetWide());
}

void FreePlayer::FinishAttack() {
    if (Attack != nullptr)
        Attack->GetGameObject().SetActive(false);
    IsAttack = false;
    AdjustNum(1);
    ChackRange();
    CreatSomeMeat(engine::Random::Range(1, 4));
}

void FreePlayer::ChackRange() {
    Vector3 p = GetTransform().GetPosition();
    p.y = 0.0f;
    const auto hits = engine::Physics::OverlapSphere(p, 4.0f, kPeopleMask);
    // The caught person is swallowed this frame; it must not be chased again.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        AI* person = (*it)->GetGameObject().GetComponent<AI>();
        if (person != nullptr && !person->IsDead()) {
            EnterAttackRange(person);
            return;
        }
    }
}

void FreePlayer::CreatSomeMeat(int num) {
    const Vector3 p = GetTransform().GetPosition();
    for (int i = 0; i < num; ++i) {
        const float u = engine::Random::Range(-4.0f, 4.0f);
        const float w = engine::Random::Range(-4.0f, 4.0f);
        PutOutMeat(Vector3(p.x + u, 0.0f, p.z + w));
    }
}

void FreePlayer::PutOutMeat(const Vector3& target) {
    if (Head == nullptr)
        return;
    Transform* diamond = RunnerHooks::Spawn("DiamondObj", nullptr);
    if (diamond == nullptr)
        return;
    auto* box = diamond->GetGameObject().GetComponent<engine::BoxCollider>();
    if (box != nullptr)
        box->SetEnabled(false);
    const Vector3 from = Head->GetPosition();
    diamond->SetPosition(from);
    const Vector3 mid = (from + target) * 0.5f + engine::Vec3::Up() * 2.0f;
    engine::Ref<engine::BoxCollider> collider(box);
    engine::KillTweens(*diamond);
    engine::DOPath(*diamond, {mid, target}, engine::Random::Range(0.5f, 1.0f)).OnComplete([collider] {
        if (collider)
            collider->SetEnabled(true);
    });
}

void FreePlayer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (go.GetLayer() != kDiamondLayer)
        return;
    if (!other.IsEnabled() || !go.IsActiveInHierarchy())
        return;
    RunnerHooks::Despawn(go.GetTransform());
    ChangeMoney(1.0f);
    if (MainPanel* panel = GetMainPanel())
        panel->ShowMoneyTra(UIRoot::Inst->GetUIPos(GetTransform().GetPosition()));
}

void FreePlayer::ChangeMoney(float value) {
    if (MainPanel* panel = GetMainPanel()) {
        panel->SetMoney(value);
        return;
    }
    if (DataContral::Player)
        DataContral::GetCurrentWorldData().Money += value;
}

// ---- paying into unlock zones ----------------------------------------------------------------

void FreePlayer::StopRelease() {
    if (iReleaseResources) {
        StopCoroutine(iReleaseResources);
        iReleaseResources = {};
    }
}

void FreePlayer::TriggerEnter(Unlock* zone) {
    StopRelease();
    if (zone != nullptr && IsActiveAndEnabled())
        iReleaseResources = StartCoroutine(IReleaseResources(engine::Ref<Unlock>(zone)));
}

void FreePlayer::TriggerExit(Unlock* /*zone*/) {
    StopRelease();
}

engine::Routine FreePlayer::IReleaseResources(engine::Ref<Unlock> zone) {
    co_await engine::WaitForSeconds{1.0f};
    if (!zone)
        co_return;
    const bool diamonds = zone->Resources == ResourcesType::Diamonds;
    int total = 0;
    float pause = 0.0f;
    if (diamonds) {
        const float money = DataContral::Player ? DataContral::GetCurrentWorld().GetMoney() : 0.0f;
        total = std::min(static_cast<int>(money), zone->RequiredNum());
        pause = 0.03f;
    } else {
        total = std::min(Power, zone->RequiredNum());
        pause = 0.1f;
    }
    if (total < 1)
        co_return;
    for (int i = 0; i < total / 5; ++i) {
        if (!zone)
            co_return;
        CreatObj(zone.Get(), 5);
        co_await engine::WaitForSeconds{pause};
    }
    const int rest = total - 5 * (total / 5);
    if (rest > 0 && zone)
        CreatObj(zone.Get(), rest);
    // Nothing raises Power, so a power delivery ends with its batches instead of spinning forever.
    iReleaseResources = {};
}

void FreePlayer::CreatObj(Unlock* zone, int num) {
    if (zone == nullptr || Head == nullptr)
        return;
    const bool diamonds = zone->Resources == ResourcesType::Diamonds;
    Transform* orb = RunnerHooks::Spawn(diamonds ? "Diamonds" : "Power", nullptr);
    if (diamonds)
        ChangeMoney(-static_cast<float>(num));
    if (orb == nullptr) {
        // No orb to fly: the payment still lands, so money is never lost.
        zone->SetValue(num);
        return;
    }
    const Vector3 from = Head->GetPosition();
    const Vector3 to =
        zone->PregressTra != nullptr ? zone->PregressTra->GetPosition() : zone->GetTransform().GetPosition();
    orb->SetPosition(from);
    const float f = engine::Random::Range(0.3f, 0.8f);
    const Vector3 first = from + (to - from) * f +
                          Vector3(engine::Random::Range(-1.5f, 1.5f), engine::Random::Range(1.0f, 2.0f),
                                  engine::Random::Range(-1.5f, 1.5f));
    const Vector3 last = to - Vector3(0.0f, 0.5f, 0.0f);
    engine::Ref<Unlock> target(zone);
    engine::Ref<Transform> orbRef(orb);
    engine::KillTweens(*orb);
    engine::DOPath(*orb, {first, last}, 0.5f).SetEase(engine::Ease::Linear).OnComplete([target, orbRef, num] {
        if (orbRef)
            RunnerHooks::Despawn(*orbRef);
        if (target)
            target->SetValue(num);
    });
}

}  // namespace game
