/*
 * Applies a track item's effect to the player when its trigger is entered. Awake finds the
 * collider, Start writes the amount on the label, and OnTriggerEnter switches the collider off
 * before it picks the effect by ItemType. Value is shared by the kinds: an amount for gates and
 * traps, a bound for range markers. Subclasses extend these steps by calling the base versions.
 */
#include "game/runner/TriggerItem.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/Player.h"

namespace game {

void TriggerItem::Awake() {
    m_Collider = GetGameObject().GetComponent<engine::Collider>();
}

void TriggerItem::ShowWinAtFinish() {
    for (TriggerItem* item : engine::FindObjectsOfType<TriggerItem>()) {
        if (item->ItemType != TriggerType::End)
            continue;
        // A finish line without a "Win" child is passed over.
        if (engine::Transform* win = item->GetTransform().Find("Win"))
            win->GetGameObject().SetActive(true);
    }
}

void TriggerItem::Start() {
    ShowValue();
}

void TriggerItem::Hide() {
    if (m_Collider != nullptr)
        m_Collider->SetEnabled(false);
}

void TriggerItem::OnTriggerEnter(engine::Collider&) {
    // Comes before the player test, so the item is used up even when there is no player to act on.
    // The call is virtual, so a subclass's Hide runs here.
    Hide();
    Player* player = Player::Inst.Get();
    if (player == nullptr)
        return;
    switch (ItemType) {
        case TriggerType::Num:
            GameSounds::Gate(Value);
            // A Value of 2.7 passes 2 and -2.7 passes -2, while the label still shows the
            // fraction.
            player->AdjustNum(static_cast<int>(Value));  // truncated toward zero
            break;
        case TriggerType::Trap:
            Player::FlashEdges();
            player->AdjustNum(static_cast<int>(Value));  // truncated toward zero
            break;
        case TriggerType::End:
            GameSounds::Play(GameSounds::Finish);
            // The cheer waits for the win itself: the boss is still to be struck.
            player->End();
            break;
        case TriggerType::MoveRange:
            // Here Value replaces the player's lateral bound instead of being added to a count.
            player->m_MaxXPosition = Value;
            break;
        case TriggerType::Diamond:
            player->AddDiamond(ToolManager::GetUIPos(GetTransform().GetPosition()));
            GameServices::Sdk().TriggerHaptic("light");
            GameSounds::Play(GameSounds::Coin);
            break;
        // Beyond disabling the collider, this kind has no effect here.
        case TriggerType::Boss:
            break;
    }
}

std::string TriggerItem::FormatAmount(float value) {
    char digits[32];
    // The sign is added separately below, so the digits come from the absolute value; otherwise
    // -2.5 would read "--2.5".
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(std::fabs(value)));
    return std::string(value > 0.0f ? "+" : "-") + digits;
}

void TriggerItem::ShowValue() {
    // "Num" is tried first. If it is absent or has no TextMesh the search goes on to "Model/Num",
    // and the first text found is the only one written.
    for (const char* path : {"Num", "Model/Num"}) {
        engine::Transform* label = GetTransform().Find(path);
        auto* text = label != nullptr ? label->GetGameObject().GetComponent<engine::TextMesh>() : nullptr;
        if (text != nullptr) {
            text->SetText(FormatAmount(Value));
            return;
        }
    }
}

}  // namespace game
