// CamMoveTutorial: moves the main camera to a position over a second; done when the move ends.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/tutorial/BaseTutorial.h"

namespace game {

class CamEventPermeate;

class CamMoveTutorial : public BaseTutorial {
public:
    CamMoveTutorial(TutorialPanel* panel, const engine::Vector3& cameraPosition,
                    std::function<void()> startAction = {});
    /// A step dropped mid-move takes its relay (and the relay's move) with it.
    ~CamMoveTutorial() override;
    void Begin() override;
    void End() override;

private:
    engine::Vector3 m_Position;
    std::function<void()> m_StartAction;
    engine::Ref<CamEventPermeate> m_Relay;
};

}  // namespace game
