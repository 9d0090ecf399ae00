/*
 * Turns the horizontal movement of a held pointer into sideways steps of the avatar, frame by
 * frame, and cancels its movement while nothing is held. Update does nothing until IsReady,
 * cleared in Awake, is set.
 */
#include "game/runner/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"

namespace game {

void InputManager::Awake() {
    // A later duplicate destroys its whole object and leaves the first instance in place.
    if (s_Instance && s_Instance.Get() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    s_Instance = this;
    IsReady = false;
}

// The 720s cancel out, leaving sensitivity times the dragged share of the width: 180 of 1080
// pixels at sensitivity 6 gives 1.
float InputManager::GetDragAmount(float sensitivity, float dxPixels, float screenWidth) {
    return sensitivity * (dxPixels / 720.0f) * 720.0f / screenWidth;
}

void InputManager::Update() {
    if (!IsReady)
        return;
    const engine::Vector2 pointer = engine::Input::GetMousePosition();
    m_InputPosition = engine::Vector3(pointer.x, pointer.y, 0.0f);
    Player* player = GameContral::Inst ? GameContral::Inst->player : nullptr;
    if (engine::Input::GetMouseButton(0)) {
        // A press starts from its own position, so its first frame moves by 0 instead of jumping.
        if (!m_HasInput)
            m_PreviousInputPosition = m_InputPosition;
        m_HasInput = true;
        const float width = static_cast<float>(engine::Screen::GetWidth());
        const float amount = GetDragAmount(m_InputSensitivity, m_InputPosition.x - m_PreviousInputPosition.x,
                                           width > 0 ? width : 1);
        if (player != nullptr)
            player->SetDeltaPosition(amount);
    } else {
        m_HasInput = false;
        if (player != nullptr)
            player->CancelMovement();
    }
    m_PreviousInputPosition = m_InputPosition;
}

}  // namespace game
