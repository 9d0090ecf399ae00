// Registers the platform bridge's component types so content files can name them.
#pragma once

namespace game {

void RegisterPlatformComponents();

}  // namespace game
