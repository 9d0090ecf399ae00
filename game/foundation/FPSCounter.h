// FPSCounter: a debug overlay showing the frame rate, measured over each half second of real time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FPSCounter : public engine::Behaviour {
    POLYPOD_COMPONENT(FPSCounter)
public:
    /// Builds the label: 200 × 200 at (100, 100) from the top-left corner, size 40, centred, white.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// The last measured rate (0 before the first half second).
    float GetFPS() const { return m_Fps; }
    engine::Text* GetLabel() const { return m_Label.Get(); }

private:
    engine::Ref<engine::GameObject> m_Overlay;
    engine::Ref<engine::Text> m_Label;
    int m_Frames = 0;
    float m_Elapsed = 0.0f;
    float m_Fps = 0.0f;
};

}  // namespace game
