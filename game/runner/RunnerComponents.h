// Registers the runner's component types so content files can name them.
#pragma once

namespace game {

/// GameContral, Player, InputManager, BaseTentacle, FootPoint, AdjustModel, Plane, TriggerItem,
/// Door. Idempotent.
void RegisterRunnerComponents();

}  // namespace game
