// The game's own set of services for GameServices: the panels and the effects pool of the UI, the
// SDK bridge, the tutorial manager. The app's module set installs it once at start-up.
#pragma once

namespace game {

void InstallShippedServices();

}  // namespace game
