// Door: a gate across the track with its signed amount written over it; it vanishes when passed.
#pragma once

#include <string>

#include "game/runner/TriggerItem.h"

namespace game {

class Door : public TriggerItem {
    POLYPOD_COMPONENT(Door)
public:
    bool IsMove = false;
    float MoveTime = 3.0f;

    void Visit(engine::FieldVisitor& v) override {
        TriggerItem::Visit(v);
        v("IsMove", IsMove);
        v("MoveTime", MoveTime);
    }
    void Start() override;
    void OnDisable() override;
    void Hide() override;

    /// "+3" for 3, "-2" for -2 and "-0" for 0, in the shortest form of the number.
    static std::string GetLabel(float value);
};

}  // namespace game
