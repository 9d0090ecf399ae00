// AIMap: the owner of the free-roam crowd and of the visit's countdown. It spawns 40 to 59 people
// at the start and one more every 5 s at random points of its spawn areas, counts the visit down on
// the main panel and ends it with the win panel.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

class DebugShowPoint;

class AIMap : public engine::Behaviour {
    POLYPOD_COMPONENT(AIMap)
public:
    static inline engine::Ref<AIMap> Inst;

    std::vector<DebugShowPoint*> Points;
    /// The template person, the child "People/AI".
    engine::Transform* BaseAI = nullptr;
    float TimeValue = 0.0f;
    /// Whole seconds the countdown shows; 0 once the visit is over.
    int SecondsLeft = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Vector3 GetRandomPos() const;
    void CreatAI();
    engine::Routine IRuning();

    /// (income upgrade value + 1) * 20.
    static float GetReward();
    static constexpr float kSpawnInterval = 5.0f;

    /// While the arena waits prepared for its load (roots: its sleeping roots), copies up to count
    /// more of its template person, so that spawning then only places and wakes them. Nothing
    /// random goes into a copy. True once there are enough for the first frame (or no crowd to
    /// copy from).
    static bool MakePeopleAhead(const std::vector<engine::GameObject*>& roots, int count);
    /// Frees the copies made ahead that no crowd took.
    static void DropPeopleAhead();
    /// How many copies made ahead wait for a crowd.
    static int CountPeopleAhead();
    /// The most people a crowd can need on its first frame.
    static constexpr int kMaxFirstCrowd = 59;

private:
    /// A copy made ahead of BaseAI, or null when there is none left.
    engine::GameObject* TakePersonAhead();

    static inline engine::Ref<engine::Transform> s_AheadOf;
    static inline std::vector<engine::Ref<engine::GameObject>> s_PeopleAhead;
};

}  // namespace game
