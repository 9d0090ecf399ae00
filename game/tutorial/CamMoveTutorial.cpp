/*
 * Runs a camera move as a tutorial step through a temporary relay component, which End removes
 * again.
 */
#include "game/tutorial/CamMoveTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "game/tutorial/CamEventPermeate.h"

namespace game {

CamMoveTutorial::CamMoveTutorial(TutorialPanel* panel, const engine::Vector3& cameraPosition,
                                 std::function<void()> startAction)
    : BaseTutorial(panel), m_Position(cameraPosition), m_StartAction(std::move(startAction)) {}

CamMoveTutorial::~CamMoveTutorial() {
    CamMoveTutorial::End();
}

void CamMoveTutorial::Begin() {
    if (m_StartAction)
        m_StartAction();
    engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) {
        isFinish = true;  // nothing to move
        return;
    }
    m_Relay = camera->GetGameObject().AddComponent<CamEventPermeate>();
    // The callback holds a bare this, so the relay must not outlive the step; destroying it
    // cancels the move.
    m_Relay->MoveTo(m_Position, [this] { isFinish = true; });
}

void CamMoveTutorial::End() {
    if (m_Relay)
        engine::DestroyImmediate(m_Relay.Get());
    // Makes End harmless when the destructor calls it a second time.
    m_Relay.Reset();
}

}  // namespace game
