/*
 * Forwards the interface call to the static TutorialManager entry point and holds no state.
 */
#include "game/tutorial/TutorialService.h"

#include "game/tutorial/TutorialManager.h"

namespace game {

void TutorialService::GameFirstStartTutorial() {
    TutorialManager::GameFirstStartTutorial();
}

}  // namespace game
