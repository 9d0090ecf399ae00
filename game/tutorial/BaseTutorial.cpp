/*
 * Stores the panel that a tutorial step is given.
 */
#include "game/tutorial/BaseTutorial.h"

#include "game/tutorial/TutorialPanel.h"

namespace game {

BaseTutorial::BaseTutorial(TutorialPanel* panel) : panel(panel) {}

}  // namespace game
