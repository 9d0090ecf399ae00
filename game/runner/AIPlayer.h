// AIPlayer: a rival monster on the track, built like the avatar on stepping tentacles, its count
// on a tip over its head. When the level starts it walks to its end point; touched by the avatar,
// the bigger count wins: a weaker rival bursts and its count joins the avatar, a stronger one
// knocks the avatar back.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/runner/RivalMonster.h"
#include "game/runner/TentacleOwner.h"

namespace engine {
class Collider;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class BaseTentacle;
class FootPoint;

class AIPlayer : public engine::Behaviour, public TentacleOwner, public RivalMonster {
    POLYPOD_COMPONENT(AIPlayer)
public:
    /// The rival's count; it does not change during the level.
    int InitNum = 0;
    /// Seconds between the start of the level and the start of the walk.
    float WaitTime = 0.0f;
    /// Walking speed, units per second.
    float Speed = 4.0f;
    /// True: once at the end point the rival walks back to where it started, and so on for good,
    /// a guard pacing its stretch of track instead of a one-way walker.
    bool Patrol = false;

    engine::Transform* Head = nullptr;
    /// Foot point i is the end point of tentacle i.
    std::vector<FootPoint*> Points;
    /// Live tentacles in creation order.
    std::vector<engine::Ref<BaseTentacle>> Tentacles;
    /// One child per evolution stage.
    engine::Transform* HeadModel = nullptr;
    int TentaclePosSign = 1;
    float OldH = 0.0f;
    /// Where the walk ends: the child "EndPoint" at creation.
    engine::Vector3 TargetPos{0.0f};
    engine::SpriteRenderer* Sprite = nullptr;
    engine::TextMesh* Num = nullptr;
    engine::Color Green{0.0f, 200.0f / 255.0f, 33.0f / 255.0f, 1.0f};
    engine::Color Red{250.0f / 255.0f, 62.0f / 255.0f, 48.0f / 255.0f, 1.0f};
    engine::Transform* Tip = nullptr;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("InitNum", InitNum);
        v("WaitTime", WaitTime);
        v("Speed", Speed);
        v("Patrol", Patrol);
    }
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// After WaitTime, walks in a straight line to TargetPos at Speed.
    void StartRun() override;
    /// Red when the avatar's count num is below InitNum, green otherwise.
    void RefreshTipColor(int num) override;
    void ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) override;
    /// The rival's death: collider off, the "Death" effect at the head, the object off.
    virtual void Hide();

    /// clamp(InitNum, 0, 50) / 50.
    float GetWide() const;
    /// The shown head stage: min(a - 1, rank + 1), a the number of thresholds up to the first one
    /// above num; never below 0.
    static int GetModelIndex(int num, int rank);
    /// Whether the rival has started walking (after its wait).
    bool IsRunning() const { return m_Running; }
    /// Where the walk began and the engine time it began at (valid once running).
    engine::Vector3 GetWalkFrom() const { return m_WalkFrom; }
    float GetWalkStartTime() const { return m_WalkStartTime; }

protected:
    engine::Collider* m_Collider = nullptr;

private:
    void ResetNum(int num);
    BaseTentacle* Creat();
    engine::Vector3 GetRandomInitPos();
    void RefreshModel();
    void Run();

    bool m_Running = false;
    engine::Vector3 m_WalkFrom{0.0f};
    float m_WalkStartTime = 0.0f;
};

}  // namespace game
