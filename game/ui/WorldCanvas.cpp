/*
 * Publishes the canvas through Inst on Awake, then serves tip requests by placing a number tip
 * under itself.
 */
#include "game/ui/WorldCanvas.h"

#include "engine/core/GameObject.h"
#include "game/ui/Tip.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"

namespace game {

void WorldCanvas::Awake() {
    Inst = this;
    Tip = GetTransform().Find("Tip");
}

void WorldCanvas::ShowTip(const engine::Vector3& pos, float lv) {
    if (lv == 0)
        return;
    engine::Transform* tip = VFX::GetResources("WorldTip", &GetTransform());
    if (tip == nullptr)
        return;
    // Only x and z follow the caller; pos.y is dropped.
    tip->SetPosition(engine::Vector3(pos.x, 0.1f, pos.z));
    game::Tip::SetTipText(*tip, UIRoot::GetNumStr(lv, 1));
    tip->GetGameObject().SetActive(true);
}

}  // namespace game
