// DiamondObj: marks a pooled diamond object so code can recognise one; it has no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class DiamondObj : public engine::Behaviour {
    POLYPOD_COMPONENT(DiamondObj)
};

}  // namespace game
