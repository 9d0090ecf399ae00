/*
 * Enters the foundation component types in the engine's ComponentRegistry, one call per type; a
 * further type needs its header and its own Register line here.
 */
#include "game/foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/foundation/FPSCounter.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PaletteTint.h"
#include "game/foundation/ToolManager.h"
#include "game/foundation/UGUISpriteAnimation.h"

namespace game {

void RegisterFoundationComponents() {
    engine::ComponentRegistry::Register<ToolManager>();
    engine::ComponentRegistry::Register<UGUISpriteAnimation>();
    engine::ComponentRegistry::Register<FPSCounter>();
    engine::ComponentRegistry::Register<LocalizedText>();
    engine::ComponentRegistry::Register<PaletteTint>();
}

}  // namespace game
