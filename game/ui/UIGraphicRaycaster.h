// UIGraphicRaycaster: the UI hit-tester every panel receives, with a setter for its blocking mask.
#pragma once

#include "engine/ui/GraphicRaycaster.h"

namespace game {

class UIGraphicRaycaster : public engine::GraphicRaycaster {
    POLYPOD_COMPONENT(UIGraphicRaycaster)
public:
    void SetLayerMask(int mask) { BlockingMask = mask; }
};

}  // namespace game
