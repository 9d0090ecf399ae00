// SdkBridgeService: the runner's level reports and haptics, forwarded to the SDK bridge.
#pragma once

#include "game/foundation/ISdkBridge.h"

namespace game {

class SdkBridgeService final : public ISdkBridge {
public:
    void LevelStart(int level) override;
    void LevelEnd(int level, bool isWin) override;
    void TriggerHaptic(const std::string& type) override;
};

}  // namespace game
