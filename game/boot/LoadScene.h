// LoadScene: the step of the transition scene between levels: half a second after it starts it
// loads the level scene of the (already advanced and saved) level.
#pragma once

#include <functional>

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
    /// few milliseconds), so that its load only wakes them; the boot does the same before the first
    /// level. parseFirst: their files are parsed on frames of their own first, where there is no
    /// worker too. That holds the text of several files at once: the transition, which has its
    /// worker and half a second, does not, as it raised a long run's peak memory (about 0.4 MB).
    /// With inTime, each piece after the first waits for it to say there is time left; the load
    /// builds what was not built ahead.
    static engine::Routine PrepareLevel(bool parseFirst = false, std::function<bool()> inTime = {});

    static constexpr float kDelaySeconds = 0.5f;
};

}  // namespace game
