// ISdkBridge: the calls the runner makes into the SDK bridge (level reports, haptics).
#pragma once

#include <string>

namespace game {

class ISdkBridge {
public:
    virtual ~ISdkBridge() = default;
    /// SDKManager.Inst.LevelStart / LevelEnd with the 1-based level.
    virtual void LevelStart(int level) = 0;
    virtual void LevelEnd(int level, bool isWin) = 0;
    /// SDKManager.Inst.TriggerHaptic ("light", "failure").
    virtual void TriggerHaptic(const std::string& type) = 0;
};

}  // namespace game
