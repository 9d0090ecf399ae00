// S0: the boot step of the boot scene. It starts the SDK bridge when created; on its first frame
// it opens the loading panel and loads the tables and the saved game, then waits for the
// publisher SDK and loads the level scene of the saved level.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class S0 : public engine::Behaviour {
    POLYPOD_COMPONENT(S0)
public:
    void Awake() override;
    void Start() override;

    /// Waits frame by frame until the publisher SDK is ready (no time-out), then logs "start",
    /// starts the buff clock, lets the loading panel close 1 s later, and builds the level scene
    /// ahead over the next frames before it loads it.
    engine::Routine IWaitSDK();

    /// The resource path of the level's map, as the level controller loads it.
    static std::string MapPath(int level);

    static constexpr int kLevelScenes = 5;  // "S1" to "S5"

    static constexpr int kFrameRate = 60;
};

}  // namespace game
