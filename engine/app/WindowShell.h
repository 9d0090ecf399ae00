// The windowed face: an SDL2 window with a GL 3.3 core context, platform events turned into input
// events, the frame cap of Application::GetTargetFrameRate and a clean shutdown.
#pragma once

#include "engine/app/LaunchOptions.h"
#include "engine/app/RenderHooks.h"

namespace engine {

class ScriptPlayer;

class WindowShell {
public:
    /// Opens the window (options.Width x options.Height screen points, resizable, high-DPI) and
    /// runs frames until the window closes, the game quits, --frames runs out or the script fails.
    /// Returns the exit code: 1 when no window or GL context can be had, 2 after a script failure.
    static int Run(const LaunchOptions& options, ScriptPlayer* player, const RenderHooks& renderer);
};

}  // namespace engine
