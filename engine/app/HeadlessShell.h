// The headless face: no window, no GPU, frames of one fixed length (1/60 s unless --frame-time
// says otherwise) as fast as the machine allows.
#pragma once

#include "engine/app/LaunchOptions.h"
#include "engine/app/RenderHooks.h"

namespace engine {

class ScriptPlayer;

class HeadlessShell {
public:
    /// Runs until quit, --frames, or the end of the script (player may be null); then delivers
    /// OnApplicationQuit, writes the report and resets the engine. Returns the exit code.
    /// renderer (may be null): a renderer that draws nothing, asked to build and count each frame
    /// for the report.
    static int Run(const LaunchOptions& options, ScriptPlayer* player, const RenderHooks* renderer = nullptr);
};

}  // namespace engine
