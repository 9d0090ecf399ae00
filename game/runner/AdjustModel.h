// AdjustModel: the scale and place of a head model by the tentacle count.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class AdjustModel : public engine::Behaviour {
    POLYPOD_COMPONENT(AdjustModel)
public:
    /// Count thresholds, ascending; ScaleList and PosList run parallel to it.
    std::vector<int> NumList;
    std::vector<float> ScaleList;
    std::vector<engine::Vector3> PosList;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("NumList", NumList);
        v("ScaleList", ScaleList);
        v("PosList", PosList);
    }
    /// Uses the entry of the first threshold above num (the last entry when none is).
    void RefreshModel(int num);
};

}  // namespace game
