#include "game/ui/CustomButton.h"

namespace game {

void CustomButton::OnPointerDown(engine::PointerEventData& e) {
    Button::OnPointerDown(e);
    // A switched-off button stays silent on the press as it does on the release.
    if (IsInteractable() && IsActiveAndEnabled())
        onClick.Invoke();
}

}  // namespace game
