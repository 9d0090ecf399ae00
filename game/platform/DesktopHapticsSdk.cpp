#include "game/platform/DesktopHapticsSdk.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void DesktopHapticsSdk::Play(HapticPattern pattern) {
    engine::Log::Info(std::string("Haptic:") + GetHapticPatternName(pattern));
}

}  // namespace game
