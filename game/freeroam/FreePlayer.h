// FreePlayer: the free-roam monster. The same head, stepping tentacles, thickness, head height,
// evolution model and skin as the runner avatar, steered over the arena by the on-screen joystick.
// It grabs people with its attack tentacle, drops diamonds it then picks up for money, and pays
// money into the unlock zone it stands on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/runner/AttackTarget.h"
#include "game/runner/TentacleOwner.h"

namespace engine {
class Joystick;
class MeshRenderer;
class Rigidbody;
class TextMesh;
}  // namespace engine

namespace game {

class AI;
class AttackTentacle;
class BaseTentacle;
class FootPoint;
class Unlock;

class FreePlayer : public engine::Behaviour, public TentacleOwner, public AttackOwner {
    POLYPOD_COMPONENT(FreePlayer)
public:
    static inline engine::Ref<FreePlayer> Inst;

    int InitNum = 0;
    engine::Transform* Head = nullptr;
    engine::Transform* HeadModel = nullptr;
    engine::Transform* Tip = nullptr;
    engine::TextMesh* TipNum = nullptr;
    std::vector<engine::MeshRenderer*> HeadMeshes;
    std::vector<FootPoint*> Points;
    std::vector<engine::Ref<BaseTentacle>> Tentacles;
    std::string SkinMat;
    int TentaclePosSign = 1;
    float OldH = 0.0f;
    int CurrentHeadIndex = -1;

    /// Steering gain: velocity = joystick value * Speed * physics step.
    int Speed = 250;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Ref<engine::Joystick> joystick;
    AttackTentacle* Attack = nullptr;
    bool IsAttack = false;
    engine::RoutineHandle iReleaseResources{};
    int Power = 0;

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

    void SelectSkin();
    void ResetNum();
    void AddTentacle();
    /// Takes back the tentacle on the highest foot index.
    void RemoveTentacle();
    void ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) override;
    /// Signed change of the count; a result of 0 or less is stored as 0 and changes nothing else.
    void AdjustNum(int num);
    void OnNumRefresh(bool isInit);
    void RefreshWide();
    void RefreshHeadH(bool isInit);
    void RefreshModel();
    engine::Vector3 GetRandomInitPos();
    /// clamp(InitNum, 0, 50) / 50.
    float GetWide() const;
    int GetTentacleCount() const { return static_cast<int>(Tentacles.size()); }

    void EnterAttackRange(AI* person);
    void FinishAttack() override;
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

private:
    BaseTentacle* Creat();
    void StopRelease();

    // Head renderers not yet sorted into HeadMeshes (the skin list decides which take the skin).
    std::vector<engine::MeshRenderer*> m_HeadRenderers;
};

}  // namespace game
