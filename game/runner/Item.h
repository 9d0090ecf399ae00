// Item: a track obstacle (saw, trap, pickup) that may swing across the track after a delay and
// plays its named effect when it goes.
#pragma once

#include <string>

#include "game/runner/TriggerItem.h"

namespace game {

class Item : public TriggerItem {
    POLYPOD_COMPONENT(Item)
public:
    bool IsMove = false;
    /// Seconds of one crossing.
    float MoveTime = 2.5f;
    /// Seconds at the right edge before the first crossing.
    float Delayed = 0.0f;
    /// Pooled effect spawned where the item was.
    std::string EffectName;

    void Visit(engine::FieldVisitor& v) override {
        TriggerItem::Visit(v);
        v("IsMove", IsMove);
        v("MoveTime", MoveTime);
        v("Delayed", Delayed);
        v("EffectName", EffectName);
    }
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Hide() override;

    /// World X of both ends of the swing.
    static constexpr float kSwingX = 2.0f;

private:
    void StartSwing();
};

}  // namespace game
