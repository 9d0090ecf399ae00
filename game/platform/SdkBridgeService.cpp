/*
 * Passes level reports and haptics to SDKManager::Inst and drops them quietly when there is none,
 * so the runner works without the bridge.
 */
#include "game/platform/SdkBridgeService.h"

#include "game/platform/SDKManager.h"

namespace game {

void SdkBridgeService::LevelStart(int level) {
    if (SDKManager::Inst)
        SDKManager::Inst->LevelStart(level);
}

void SdkBridgeService::LevelEnd(int level, bool isWin) {
    if (SDKManager::Inst)
        SDKManager::Inst->LevelEnd(level, isWin);
}

void SdkBridgeService::TriggerHaptic(const std::string& type) {
    if (SDKManager::Inst)
        SDKManager::Inst->TriggerHaptic(type);
}

}  // namespace game
