// EventPermeate: the tutorial's click relay over the whole screen. A click reaches the target
// only when the target lies under the pointer; every other click is swallowed.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class EventPermeate : public engine::Behaviour, public engine::IPointerClickHandler {
    POLYPOD_COMPONENT(EventPermeate)
public:
    void OnPointerClick(engine::PointerEventData& e) override;

    engine::Ref<engine::GameObject> target;
    /// Runs once, on the first click that reaches the target, then clears itself.
    std::function<void()> ClickCB;
};

}  // namespace game
