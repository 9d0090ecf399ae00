// TutorialService: the level controller's first-run tutorial, opened by the tutorial manager.
#pragma once

#include "game/foundation/ITutorial.h"

namespace game {

class TutorialService final : public ITutorial {
public:
    void GameFirstStartTutorial() override;
};

}  // namespace game
