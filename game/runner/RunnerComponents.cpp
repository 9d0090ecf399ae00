#include "game/runner/RunnerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/CameraComponents.h"
#include "game/runner/Door.h"
#include "game/runner/FootPoint.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Plane.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerPool.h"
#include "game/runner/TriggerItem.h"

namespace game {

void RegisterRunnerComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameContral>();
    ComponentRegistry::Register<Player>();
    ComponentRegistry::Register<InputManager>();
    ComponentRegistry::Register<BaseTentacle>();
    ComponentRegistry::Register<FootPoint>();
    ComponentRegistry::Register<AdjustModel>();
    ComponentRegistry::Register<Plane>();
    ComponentRegistry::Register<TriggerItem>();
    ComponentRegistry::Register<Door>();
    // The runner scenes carry the camera controller, so they cannot load without it.
    RegisterCameraComponents();
    // Until the effects pool takes over, the runner's own pool finds its effects here.
    RunnerPool::SetPath("Upgrade", "Avatar/Upgrade");
    RunnerPool::SetPath("Death", "Avatar/Death");
    RunnerPool::SetPath("Door", "Avatar/DoorBurst");
}

}  // namespace game
