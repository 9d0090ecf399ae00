#include "game/runner/CameraComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/CameraControl.h"
#include "game/runner/CameraFollow.h"

namespace game {

// Makes both camera behaviours known to the component registry; it has to run before content using
// them loads.
void RegisterCameraComponents() {
    engine::ComponentRegistry::Register<CameraControl>();
    engine::ComponentRegistry::Register<CameraFollow>();
}

}  // namespace game
