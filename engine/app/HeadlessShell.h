// The headless face: no window, no GPU, frames of exactly 1/60 s as fast as the machine allows.
#pragma once

#include "engine/app/LaunchOptions.h"

namespace engine {

class ScriptPlayer;

class HeadlessShell {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    /// Runs until quit, --frames, or the end of the script (player may be null); then delivers
    /// OnApplicationQuit, writes the report and resets the engine. Returns the exit code.
    static int Run(const LaunchOptions& options, ScriptPlayer* player);
};

}  // namespace engine
