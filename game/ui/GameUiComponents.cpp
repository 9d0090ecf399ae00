/*
 * Adds five component types to the engine's ComponentRegistry in one call. It has to run before
 * content that names these types is loaded, or the names would have no registered type.
 */
#include "game/ui/GameUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/CustomButton.h"
#include "game/ui/DisplaySettings.h"
#include "game/ui/ParticleDestroySelf.h"
#include "game/ui/UIGraphicRaycaster.h"
#include "game/ui/UIRoot.h"

namespace game {

void RegisterGameUiComponents() {
    engine::ComponentRegistry::Register<UIRoot>();
    engine::ComponentRegistry::Register<UIGraphicRaycaster>();
    engine::ComponentRegistry::Register<CustomButton>();
    engine::ComponentRegistry::Register<DisplaySettings>();
    engine::ComponentRegistry::Register<ParticleDestroySelf>();
}

}  // namespace game
