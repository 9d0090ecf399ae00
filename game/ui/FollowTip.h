// FollowTip: keeps a world-space label turned toward the main camera. With IsIgnoreX it only tilts
// in the track's vertical plane and never turns sideways.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class FollowTip : public engine::Behaviour {
    POLYPOD_COMPONENT(FollowTip)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("ProgressValue", ProgressValue);
        v("Scale", Scale);
        v("IsIgnoreX", IsIgnoreX);
    }
    void Start() override;
    void Update() override;

    /// The main camera's node, taken on the first frame.
    engine::Ref<engine::Transform> Cam;
    /// Set in the template; not read here.
    engine::Ref<engine::Image> ProgressValue;
    engine::Ref<engine::Text> Scale;
    bool IsIgnoreX = true;
};

}  // namespace game
