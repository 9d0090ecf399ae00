// FreePlayer: the free-roam monster. The same head, stepping tentacles, thickness, head height,
// evolution model and skin as the runner avatar, steered over the arena by the on-screen joystick.
// It grabs people with its attack tentacle, drops diamonds it then picks up for money, and pays
// money into the unlock zone it stands on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/runner/AttackTarget.h"
#include "game/runner/MonsterBody.h"

namespace engine {
class Joystick;
class Rigidbody;
}  // namespace engine

namespace game {

class AI;
class AttackTentacle;
class Unlock;

class FreePlayer : public engine::Behaviour, public MonsterBody, public AttackOwner {
    POLYPOD_COMPONENT(FreePlayer)
public:
    static inline engine::Ref<FreePlayer> Inst;

    /// Steering gain: velocity = joystick value * Speed * physics step.
    int Speed = 250;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Ref<engine::Joystick> joystick;
    AttackTentacle* Attack = nullptr;
    bool IsAttack = false;
    engine::RoutineHandle iReleaseResources{};
    /// The stock power zones take: one per person caught, spent as the orbs leave.
    int Power = 0;

    /// The visit's tallies, for the arena's counters.
    int PeopleCaught = 0;
    int DiamondsPicked = 0;
    int ZonesOpened = 0;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Speed", Speed);
    }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// One physics step of steering from the joystick value v (length at most 1).
    void Steer(const engine::Vector2& v);

    void EnterAttackRange(AI* person);
    void FinishAttack() override;
    void AbandonAttack() override;
    void ChackRange();
    void CreatSomeMeat(int num);
    void PutOutMeat(const engine::Vector3& target);

    void TriggerEnter(Unlock* zone);
    void TriggerExit(Unlock* zone);
    engine::Routine IReleaseResources(engine::Ref<Unlock> zone);
    void CreatObj(Unlock* zone, int num);

    /// Money change through the main panel (or straight on the world's money without one).
    static void ChangeMoney(float value);

    static constexpr int kPeopleMask = 1 << 11;
    static constexpr int kDiamondLayer = 7;

protected:
    engine::Component& GetAvatar() override { return *this; }
    /// The attack tentacle wears the skin too.
    void OnSkinSelected() override;

private:
    void StopRelease();
};

}  // namespace game
