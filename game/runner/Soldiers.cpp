/*
 * Runs two kinds of track item from one component, chosen by IsBox: a crate that plays its opening
 * animation, and a block that passes its multiplier to the player and swaps its model for
 * fragments. Awake finds the children each kind needs, and OnTriggerEnter lets the base class act
 * before adding its own effects.
 */
#include "game/runner/Soldiers.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/GameServices.h"
#include "game/runner/Player.h"

namespace game {

std::string Soldiers::GetLabel(float multiple) {
    char digits[32];
    // %g keeps up to six significant digits and drops trailing zeros, so 2.50 becomes "x2.5"; the
    // result fits well within 32 characters.
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(multiple));
    return std::string("x") + digits;
}

void Soldiers::Awake() {
    // Has to run for both kinds, as it finds the collider that Hide later disables.
    TriggerItem::Awake();
    engine::Transform& t = GetTransform();
    if (IsBox) {
        if (t.GetChildCount() > 0)
            BoxAnimator = t.GetChild(0)->GetGameObject().GetComponent<engine::Animator>();
        if (BoxAnimator == nullptr)
            engine::Log::Error("Soldiers '" + GetGameObject().GetName() +
                               "': a crate needs an Animator on its first child");
        return;
    }
    Model = t.Find("Model");
    Fragment = t.Find("Fragment");
    if (engine::Transform* value = t.Find("Value"))
        ValueText = value->GetGameObject().GetComponent<engine::TextMesh>();
    // A block with a part missing is reported but keeps the pointers it did find, which is why
    // OnTriggerEnter tests each one separately.
    if (Model == nullptr || Fragment == nullptr || ValueText == nullptr) {
        engine::Log::Error("Soldiers '" + GetGameObject().GetName() +
                           "': a block needs the children Model, Fragment and a Value text");
        return;
    }
    ValueText->SetText(GetLabel(Multiple));
}

void Soldiers::Hide() {
    TriggerItem::Hide();
}

void Soldiers::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().GetLayer() != kAvatarLayer)
        return;
    // Disables the collider and applies the effect of ItemType first, so a Num item changes the
    // count before the multiplier is set.
    TriggerItem::OnTriggerEnter(other);
    if (IsBox) {
        if (BoxAnimator != nullptr)
            BoxAnimator->SetBool("IsOpen", true);
        return;
    }
    if (Player::Inst)
        Player::Inst->SetMultiple(Multiple);
    if (Model != nullptr)
        Model->GetGameObject().SetActive(false);
    if (Fragment != nullptr)
        Fragment->GetGameObject().SetActive(true);
    if (ValueText != nullptr)
        ValueText->GetGameObject().SetActive(false);
    if (engine::Transform* effect = GameServices::Pool().GetResources("Spark", nullptr))
        effect->SetPosition(GetTransform().GetPosition() + engine::Vector3(0.0f, 3.0f, 0.0f));
}

}  // namespace game
