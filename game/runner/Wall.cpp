/*
 * Finds a barrier's whole and broken child transforms in Awake and swaps them in Hide; a child
 * that is absent is skipped.
 */
#include "game/runner/Wall.h"

#include "engine/core/GameObject.h"

namespace game {

void Wall::Awake() {
    TriggerItem::Awake();
    Model = GetTransform().Find("Model");
    Fragment = GetTransform().Find("Fragment");
}

void Wall::Hide() {
    TriggerItem::Hide();
    if (Model != nullptr)
        Model->GetGameObject().SetActive(false);
    if (Fragment != nullptr)
        Fragment->GetGameObject().SetActive(true);
}

}  // namespace game
