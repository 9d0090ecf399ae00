// CameraFollow: keeps its object at a fixed offset from a transform, moved in every physics step,
// optionally holding the followed point inside a box.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

class CameraFollow : public engine::Behaviour {
    POLYPOD_COMPONENT(CameraFollow)
public:
    static inline engine::Ref<CameraFollow> Inst;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("player", player);
        v("offset", offset);
        v("smooth", smooth);
        v("Clamp", Clamp);
        v("ClampMin", ClampMin);
        v("ClampMax", ClampMax);
    }
    void Awake() override { Inst = engine::Ref<CameraFollow>(this); }
    void FixedUpdate() override;

    engine::Vector3 GetOffset() const { return offset; }

    engine::Ref<engine::Transform> player;
    engine::Vector3 offset{0.0f};
    /// Close half the gap per physics step instead of snapping.
    bool smooth = true;
    /// Keep the followed point inside [ClampMin, ClampMax] (world units) before the offset, so the
    /// view never swings out past an arena's walls.
    bool Clamp = false;
    engine::Vector3 ClampMin{0.0f};
    engine::Vector3 ClampMax{0.0f};
};

}  // namespace game
