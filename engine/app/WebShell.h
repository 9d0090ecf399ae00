// The browser face (web build only): the page's canvas with a WebGL 2 context, one frame per
// animation frame, the save folder kept in the browser's storage and focus from the page's
// visibility.
#pragma once

#include <memory>

#include "engine/app/LaunchOptions.h"
#include "engine/app/RenderHooks.h"

namespace engine {

class ScriptPlayer;

class WebShell {
public:
    /// Opens the canvas's context and hands the frames to the browser, then returns: the run
    /// lives on after main() has returned, so it keeps its own copy of everything it uses.
    /// Returns 1 when no WebGL 2 context can be had, else 0; the run's own exit code goes to the
    /// page (Module.onPolypodExit) when it ends.
    static int Run(const LaunchOptions& options, std::unique_ptr<ScriptPlayer> player, RenderHooks renderer);
};

}  // namespace engine
