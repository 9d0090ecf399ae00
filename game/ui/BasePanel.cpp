/*
 * Supplies the shared panel steps: drawing order, visibility and destruction. The order is stored
 * even when the panel has no canvas, so GetCurrentSortLayer still reports it.
 */
#include "game/ui/BasePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIRoot.h"

namespace game {

void BasePanel::Start() {
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->SetOverrideSorting(true);
}

void BasePanel::Init() {
    if (!UIRoot::Inst)
        return;
    if (BasePanel* tutorial = UIRoot::Inst->GetByName("TutorialPanel"))
        tutorial->GetTransform().SetAsLastSibling();
}

void BasePanel::SetCurrentSortLayer(int l) {
    currentSortLayer = l;
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->SetSortingOrder(l);
}

void BasePanel::Destroy() {
    // Close comes first so that overrides can still reach the panel's components and children
    // while removing their listeners.
    Close();
    engine::Destroy(&GetGameObject());
}

void BasePanel::Show() {
    GetGameObject().SetActive(true);
}

void BasePanel::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace game
