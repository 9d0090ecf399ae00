// Registers every engine and game module with the engine (component types, frame hooks, loaders).
#pragma once

namespace polypod {

/// Calls each module's registration function once; the binary calls it before the first frame.
void RegisterModules();

}  // namespace polypod
