// InputManager: turns horizontal drags of the primary pointer into moves of the avatar's lateral
// target. One per scene; it does nothing until the start button marks it ready.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class InputManager : public engine::Behaviour {
    POLYPOD_COMPONENT(InputManager)
public:
    static InputManager* Instance() { return s_Instance.Get(); }

    /// Input is processed only while true.
    bool IsReady = false;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("m_InputSensitivity", m_InputSensitivity);
    }
    void Awake() override;
    void Update() override;
    void SetReady(bool isReady) { IsReady = isReady; }
    /// m_InputSensitivity * (dx / 720) * 720 / screen width: the drag of one frame.
    static float GetDragAmount(float sensitivity, float dxPixels, float screenWidth);

private:
    static inline engine::Ref<InputManager> s_Instance;

    float m_InputSensitivity = 1.5f;
    bool m_HasInput = false;
    engine::Vector3 m_InputPosition{0.0f};
    engine::Vector3 m_PreviousInputPosition{0.0f};
};

}  // namespace game
