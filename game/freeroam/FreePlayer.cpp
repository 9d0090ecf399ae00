/*
 * Steers the free-roam monster from the joystick and runs its two loops of play, catching people
 * and paying into zones. In the first, EnterAttackRange raises IsAttack and hands a person to the
 * tentacle; FinishAttack or AbandonAttack lowers it and calls ChackRange, so catches chain while
 * people stay in reach. A finished catch adds to Power and scatters pooled diamonds, which
 * OnTriggerEnter turns into money. In the second, TriggerEnter starts a coroutine that spends
 * money or Power in batches, and each batch is credited to the zone when its orb lands.
 */
#include "game/freeroam/FreePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Joystick.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/ResourcesType.h"
#include "game/freeroam/Unlock.h"
#include "game/runner/AttackTentacle.h"
#include "game/runner/GemSparkle.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kDiamondModelScale = 1.5f;

MainPanel* GetMainPanel() {
    return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
}

}  // namespace

void FreePlayer::Awake() {
    Inst = this;
    joystick = engine::FindObjectOfType<engine::Joystick>();
    Transform& t = GetTransform();
    if (Transform* tentacle = t.Find("HeadObj/Head/Tentacle"))
        Attack = tentacle->GetGameObject().GetComponent<AttackTentacle>();
    // FindBody stands first in the condition, so the body is looked up even when the tentacle is
    // missing. A failure is only logged and the object lives on, which is why later methods check
    // Attack and Head for null.
    if (!FindBody(t) || Attack == nullptr) {
        engine::Log::Error("FreePlayer '" + GetGameObject().GetName() +
                           "' needs HeadObj/Head/Model, HeadObj/Head/Tip/Num, HeadObj/Head/Tentacle and 52 "
                           "foot points under Points");
    }
    if (Attack != nullptr)
        Attack->GetGameObject().SetActive(false);
}

void FreePlayer::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    // Second chance for a joystick that did not exist yet when Awake ran.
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

// The joystick's listener captures this object, so it has to be removed before the object goes;
// the joystick itself may already be gone.
void FreePlayer::OnDestroy() {
    if (joystick)
        joystick->onValueChanged.RemoveListener(this);
    StopAllCoroutines();
}

void FreePlayer::Steer(const engine::Vector2& v) {
    if (rigidbody == nullptr)
        return;
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    // Without this stop the body would keep the velocity of the last push after the stick is let
    // go.
    if (m == 0.0f) {
        rigidbody->SetVelocity(Vector3(0.0f));
        rigidbody->SetAngularVelocity(Vector3(0.0f));
        return;
    }
    const Vector3 d = engine::SafeNormalize(Vector3(v.x, 0.0f, v.y));
    // The physics step's length, never the frame's: a slow phone must not crawl nor a fast one race.
    rigidbody->SetVelocity(d * m * static_cast<float>(Speed) * engine::Time::GetFixedDeltaTime());
    // A zero direction gives no heading to look along, so the body keeps its rotation. Otherwise
    // each call turns it a quarter of the way that is left: after four steady calls about 0.32 of
    // the turn remains (0.75 to the fourth).
    if (d != Vector3(0.0f)) {
        Transform& t = GetTransform();
        t.SetRotation(engine::Nlerp(t.GetRotation(), engine::LookRotation(d, engine::Vec3::Up()), 0.25f));
    }
}

void FreePlayer::OnSkinSelected() {
    if (Attack == nullptr)
        return;
    // The tentacle was hidden before its own set-up ran, so its renderer may not be bound yet.
    engine::SkinnedMeshRenderer* mesh = Attack->MeshRenderer;
    if (mesh == nullptr) {
        if (Transform* model = Attack->GetTransform().Find("Model"))
            mesh = model->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
    }
    if (mesh != nullptr)
        mesh->SetMaterial(SkinMat);
}

// ---- catching people -------------------------------------------------------------------------

void FreePlayer::EnterAttackRange(AI* person) {
    // One catch at a time: a person who comes into range during an attack is dropped here, and
    // ChackRange finds them afterwards if they are still near.
    if (IsAttack || person == nullptr || Attack == nullptr)
        return;
    engine::Log::Info(person->GetGameObject().GetName());
    Attack->GetGameObject().SetActive(true);
    // Raised before Attack runs: if that call ended the attack at once, raising the flag
    // afterwards would leave it stuck and block further catches.
    IsAttack = true;
    Attack->Attack(person, GetWide());
}

void FreePlayer::FinishAttack() {
    if (Attack != nullptr)
        Attack->GetGameObject().SetActive(false);
    // Must be lowered before ChackRange, or EnterAttackRange would refuse the next person.
    // ChackRange may also show the tentacle again right after it was hidden.
    IsAttack = false;
    GameSounds::Play(GameSounds::Grab);
    ++PeopleCaught;
    ++Power;
    AdjustNum(1);
    ChackRange();
    CreatSomeMeat(engine::Random::Range(1, 4));
}

// Releases the tentacle like FinishAttack but without the reward: no Power, no tally and no
// diamonds.
void FreePlayer::AbandonAttack() {
    if (Attack != nullptr)
        Attack->GetGameObject().SetActive(false);
    IsAttack = false;
    ChackRange();
}

void FreePlayer::ChackRange() {
    Vector3 p = GetTransform().GetPosition();
    // The search is centred on the ground under the monster, so the height of its body does not
    // shorten the 4-unit reach.
    p.y = 0.0f;
    const auto hits = engine::Physics::OverlapSphere(p, 4.0f, kPeopleMask);
    // The caught person is swallowed this frame; it must not be chased again.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        AI* person = (*it)->GetGameObject().GetComponent<AI>();
        // Takes the first living person counted from the end of the hit list, which need not be
        // the nearest one.
        if (person != nullptr && !person->IsDead()) {
            EnterAttackRange(person);
            return;
        }
    }
}

void FreePlayer::CreatSomeMeat(int num) {
    if (num > 0)
        GameSounds::Play(GameSounds::DiamondDrop);
    const Vector3 p = GetTransform().GetPosition();
    for (int i = 0; i < num; ++i) {
        const float u = engine::Random::Range(-4.0f, 4.0f);
        const float w = engine::Random::Range(-4.0f, 4.0f);
        Vector3 target(p.x + u, 0.0f, p.z + w);
        // Onto the walkable ground: a drop beside the arena wall would land out of reach.
        Vector3 onMesh;
        // The nearest walkable point within 8 units replaces the random one, flattened to y = 0.
        // If there is none, the random spot is kept.
        if (engine::NavMesh::SamplePosition(target, onMesh, 8.0f))
            target = Vector3(onMesh.x, 0.0f, onMesh.z);
        PutOutMeat(target);
    }
}

void FreePlayer::PutOutMeat(const Vector3& target) {
    if (Head == nullptr)
        return;
    Transform* diamond = GameServices::Pool().GetResources("DiamondObj", nullptr);
    if (diamond == nullptr)
        return;
    auto* box = diamond->GetGameObject().GetComponent<engine::BoxCollider>();
    // Off during the flight, so the diamond cannot be picked up as it leaves the head; the tween's
    // end switches it back on.
    if (box != nullptr)
        box->SetEnabled(false);
    // The pooled diamond is reused, so it is dressed the first time only: a stone big enough
    // to show its facets from the arena's high camera, and its glint.
    if (diamond->GetGameObject().GetComponent<GemSparkle>() == nullptr) {
        if (Transform* model = diamond->Find("Model"))
            model->SetLocalScale(model->GetLocalScale() * kDiamondModelScale);
        auto* sparkle = diamond->GetGameObject().AddComponent<GemSparkle>();
        sparkle->Size = 0.6f;
        sparkle->Height = 0.5f;
    }
    const Vector3 from = Head->GetPosition();
    diamond->SetPosition(from);
    // The path's middle point lies halfway and 2 units higher: from (0, 2, 0) to (4, 0, 0) it is
    // (2, 3, 0).
    const Vector3 mid = (from + target) * 0.5f + engine::Vec3::Up() * 2.0f;
    engine::Ref<engine::BoxCollider> collider(box);
    // A reused diamond may still carry a tween from its earlier use, which would pull it along the
    // old path.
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
    // A diamond still in flight has its collider off, and one put away may be inactive; neither
    // may pay.
    if (!other.IsEnabled() || !go.IsActiveInHierarchy())
        return;
    GameServices::Pool().RemoveResources(go.GetTransform());
    GameSounds::Play(GameSounds::Coin);
    ++DiamondsPicked;
    ChangeMoney(1.0f);
    // A panel can only come from a live UIRoot, so UIRoot::Inst needs no check of its own here.
    if (MainPanel* panel = GetMainPanel())
        panel->ShowMoneyTra(UIRoot::Inst->GetUIPos(GetTransform().GetPosition()));
}

void FreePlayer::ChangeMoney(float value) {
    DataContral::AddMoney(value);
}

// ---- paying into unlock zones ----------------------------------------------------------------

void FreePlayer::StopRelease() {
    if (iReleaseResources) {
        StopCoroutine(iReleaseResources);
        iReleaseResources = {};
    }
}

void FreePlayer::TriggerEnter(Unlock* zone) {
    // The running delivery is cancelled before a new one starts, so two never spend the same stock
    // side by side.
    StopRelease();
    if (zone != nullptr && IsActiveAndEnabled())
        iReleaseResources = StartCoroutine(IReleaseResources(engine::Ref<Unlock>(zone)));
}

void FreePlayer::TriggerExit(Unlock* /*zone*/) {
    StopRelease();
}

engine::Routine FreePlayer::IReleaseResources(engine::Ref<Unlock> zone) {
    // Merely crossing a zone costs nothing: TriggerExit within this second stops the coroutine
    // before it pays.
    co_await engine::WaitForSeconds{1.0f};
    if (!zone)
        co_return;
    const bool diamonds = zone->Resources == ResourcesType::Diamonds;
    int total = 0;
    float pause = 0.0f;
    if (diamonds) {
        const float money = DataContral::Player ? DataContral::GetCurrentWorld().GetMoney() : 0.0f;
        // The total is fixed once, as the smaller of what is owned and what the zone still takes,
        // and fractions of money are dropped. With 23.7 money and 40 required, total is 23: four
        // orbs of 5, then one of 3.
        total = std::min(static_cast<int>(money), zone->RequiredNum());
        pause = 0.03f;
    } else {
        total = std::min(Power, zone->RequiredNum());
        pause = 0.1f;
    }
    if (total < 1)
        co_return;
    for (int i = 0; i < total / 5; ++i) {
        // The zone may have been destroyed during the pause, so it is checked again before each
        // batch.
        if (!zone)
            co_return;
        CreatObj(zone.Get(), 5);
        co_await engine::WaitForSeconds{pause};
    }
    const int rest = total - 5 * (total / 5);
    if (rest > 0 && zone)
        CreatObj(zone.Get(), rest);
    // Power is spent as each orb leaves, so a power delivery, like a diamonds one, ends with its
    // batches instead of sending the same stock again every frame.
    iReleaseResources = {};
}

void FreePlayer::CreatObj(Unlock* zone, int num) {
    if (zone == nullptr || Head == nullptr)
        return;
    const bool diamonds = zone->Resources == ResourcesType::Diamonds;
    Transform* orb = GameServices::Pool().GetResources(diamonds ? "Diamonds" : "Power", nullptr);
    // The cost is taken when the orb leaves, while the zone is credited only on landing.
    // RequiredNum read in between may therefore not reflect orbs still in the air.
    if (diamonds)
        ChangeMoney(-static_cast<float>(num));
    else
        Power = std::max(0, Power - num);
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
    // The bend lies 30 to 80 percent along the way, shifted sideways at random and raised 1 to 2
    // units, so successive orbs fan out.
    const Vector3 first = from + (to - from) * f +
                          Vector3(engine::Random::Range(-1.5f, 1.5f), engine::Random::Range(1.0f, 2.0f),
                                  engine::Random::Range(-1.5f, 1.5f));
    const Vector3 last = to - Vector3(0.0f, 0.5f, 0.0f);
    engine::Ref<Unlock> target(zone);
    engine::Ref<Transform> orbRef(orb);
    engine::KillTweens(*orb);
    // Both objects are held as Refs because either may vanish during the half second of flight;
    // the orb returns to the pool even if the zone is gone.
    engine::DOPath(*orb, {first, last}, 0.5f).SetEase(engine::Ease::Linear).OnComplete([target, orbRef, num] {
        if (orbRef)
            GameServices::Pool().RemoveResources(*orbRef);
        if (target)
            target->SetValue(num);
    });
}

}  // namespace game
