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
    /// Builds the saved level's scene and map ahead, one piece a frame from this one on (each is a
    /// few milliseconds), so that its load only wakes them. The boot does the same before the
    /// first level.
    static engine::Routine PrepareLevel();

    static constexpr float kDelaySeconds = 0.5f;
};

}  // namespace game
