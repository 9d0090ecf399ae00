// The headless face: no window, no GPU, frames of one fixed length (1/60 s unless --frame-time
// says otherwise) as fast as the machine allows.
#pragma once

#include "engine/app/LaunchOptions.h"

namespace engine {

class ScriptPlayer;

class HeadlessShell {
public:
    /// Runs until quit, --frames, or the end of the script (player may be null); then delivers
    /// OnApplicationQuit, writes the report and resets the engine. Returns the exit code.
    static int Run(const LaunchOptions& options, ScriptPlayer* player);
};

}  // namespace engine
