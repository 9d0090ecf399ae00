// LoadScene: the step of the transition scene between levels: half a second after it starts it
// loads the level scene of the (already advanced and saved) level.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class LoadScene : public engine::Behaviour {
    POLYPOD_COMPONENT(LoadScene)
public:
    void Start() override;
    engine::Routine ILoad();
    /// Builds the next level while the transition waits, a piece a frame.
    engine::Routine IPrepare();

    static constexpr float kDelaySeconds = 0.5f;
};

}  // namespace game
