// Soldiers: a block of soldiers that sets the payout multiplier and bursts apart, or (IsBox) a
// crate that opens. Only the avatar sets either off.
#pragma once

#include "engine/core/Transform.h"
#include "game/runner/TriggerItem.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine

namespace game {

class Soldiers : public TriggerItem {
    POLYPOD_COMPONENT(Soldiers)
public:
    float Multiple = 1.0f;
    bool IsBox = false;

    void Visit(engine::FieldVisitor& v) override {
        TriggerItem::Visit(v);
        v("Multiple", Multiple);
        v("IsBox", IsBox);
    }
    void Awake() override;
    void Hide() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// "x" and the multiplier in its shortest form ("x1.5", "x2").
    static std::string GetLabel(float multiple);

    /// The avatar's physics layer.
    static constexpr int kAvatarLayer = 9;

    engine::Transform* Model = nullptr;
    engine::Transform* Fragment = nullptr;
    engine::TextMesh* ValueText = nullptr;
    engine::Animator* BoxAnimator = nullptr;
};

}  // namespace game
