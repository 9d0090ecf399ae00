// CustomButton: a button that clicks already when the pointer goes down on it (and again on the
// ordinary release).
#pragma once

#include "engine/ui/Button.h"

namespace game {

class CustomButton : public engine::Button {
    POLYPOD_COMPONENT(CustomButton)
public:
    void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace game
