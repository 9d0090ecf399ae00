/*
 * Registers four tutorial component types with the engine's registry in one call, which has to
 * come before content that names any of them is loaded.
 */
#include "game/tutorial/TutorialComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/tutorial/CamEventPermeate.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/tutorial/TutorialTest.h"

namespace game {

void RegisterTutorialComponents() {
    engine::ComponentRegistry::Register<TutorialPanel>();
    engine::ComponentRegistry::Register<EventPermeate>();
    engine::ComponentRegistry::Register<CamEventPermeate>();
    engine::ComponentRegistry::Register<TutorialTest>();
}

}  // namespace game
