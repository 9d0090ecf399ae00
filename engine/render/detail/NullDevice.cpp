/*
 * Draws nothing: a requested screenshot is only logged as skipped, and an empty path logs nothing.
 */
#include "engine/render/detail/NullDevice.h"

#include "engine/core/Log.h"

namespace engine::detail {

void NullDevice::EndFrame(int, int, const std::string& screenshotPath) {
    if (!screenshotPath.empty())
        Log::Info("Screenshot skipped (no renderer): " + screenshotPath);
}

}  // namespace engine::detail
