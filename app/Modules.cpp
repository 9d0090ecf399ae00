/*
 * Installs content loading first, then input, before the first frame runs.
 */
#include "app/Modules.h"

#include "engine/content/Content.h"
#include "engine/input/Input.h"

namespace polypod {

void RegisterModules() {
    engine::InstallContent();
    engine::Input::Install();
}

}  // namespace polypod
