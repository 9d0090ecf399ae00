// TutorialTest: a debugging aid; logs "11111" when the button on its object is pressed.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class TutorialTest : public engine::Behaviour {
    POLYPOD_COMPONENT(TutorialTest)
public:
    void Start() override;
};

}  // namespace game
