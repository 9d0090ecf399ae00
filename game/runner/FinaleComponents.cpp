#include "game/runner/FinaleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/AIPlayer.h"

namespace game {

void RegisterFinaleComponents() {
    engine::ComponentRegistry::Register<AIPlayer>();
}

}  // namespace game
