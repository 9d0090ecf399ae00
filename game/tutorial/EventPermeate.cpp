/*
 * Passes a click on to the chosen target if a raycast at the pointer finds that target or one of
 * its descendants, then runs the one-shot callback. Without a target, or with the pointer
 * elsewhere, nothing is called.
 */
#include "game/tutorial/EventPermeate.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

// Walks up the parents, so a hit on a button's label counts as a hit on the button. A null object
// gives false.
bool IsAtOrBelow(const engine::GameObject* object, const engine::GameObject& target) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent()) {
        if (&t->GetGameObject() == &target)
            return true;
    }
    return false;
}

}  // namespace

void EventPermeate::OnPointerClick(engine::PointerEventData& e) {
    if (!target)
        return;
    bool underPointer = false;
    for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(e.position)) {
        if (IsAtOrBelow(hit.gameObject, *target)) {
            underPointer = true;
            break;
        }
    }
    if (!underPointer)
        return;
    engine::GameObject& clicked = *target;
    if (auto* button = clicked.GetComponent<engine::Button>()) {
        button->Press();
    } else {
        for (auto* handler : clicked.GetComponents<engine::IPointerClickHandler>())
            handler->OnPointerClick(e);
    }
    if (ClickCB) {
        // Moved out and cleared before the call, so a callback that sets a new ClickCB does not
        // have it wiped.
        auto cb = std::move(ClickCB);
        ClickCB = nullptr;
        cb();
    }
}

}  // namespace game
