// AttackTarget: what the grabbing tentacle asks of a person it attacks (the free-roam crowd's
// people derive from it), and AttackOwner: the body that owns the tentacle and counts the catch.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class AttackTarget : public engine::Behaviour {
public:
    /// Stops walking.
    virtual void EndMove() = 0;
    /// Marks the person caught: it no longer flees or counts as free.
    virtual void Dead() = 0;
    /// Takes the person off its navigation agent, so its transform is free to move.
    virtual void DisableAgent() = 0;
    /// From now on the person follows t.
    virtual void SetFollow(engine::Transform* t) = 0;
    /// The visible body, dragged along the tentacle while it reels in.
    virtual engine::Transform* GetModel() = 0;
};

class AttackOwner {
public:
    virtual ~AttackOwner() = default;
    /// The catch is reeled in: hide the tentacle and count it.
    virtual void FinishAttack() = 0;
    /// The person vanished before it was grabbed: the tentacle is back and empty, nothing to count.
    virtual void AbandonAttack() = 0;
};

}  // namespace game
