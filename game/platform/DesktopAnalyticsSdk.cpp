/*
 * Hands a design event to storage and turns a failed write into a log line, so callers see no
 * result.
 */
#include "game/platform/DesktopAnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace game {

void DesktopAnalyticsSdk::DesignEvent(const std::string& name) {
    if (!engine::Storage::AppendEvent(name))
        engine::Log::Error("analytics: the design event \"" + name + "\" was not stored");
}

}  // namespace game
