// The saved player: current world, per-world progress, level, flags and named values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/data/BaseSaveInfo.h"
#include "game/data/WorldInfo.h"

namespace game {

class PlayerInfo : public BaseSaveInfo {
public:
    static constexpr const char* TypeName = "PlayerInfo";

    /// 1-based index of the current world in WorldInfos.
    int CurrentWorldId = 1;
    std::vector<WorldInfo> WorldInfos;
    bool ShowNewPlayerTutorial = false;
    /// Last offline-time stamp as an encoded local date and time; 0 means never stamped.
    int64_t OfflineTime = 0;
    bool IsFristOrder = true;
    /// Levels won, 0-based.
    int Level = 0;
    /// Far beyond any real play, and small enough that level arithmetic never overflows.
    static constexpr int MaxLevel = 1000000;
    std::map<std::string, int> HouseData;
    std::map<std::string, bool> EventNum;

    void InitDefault() override;
    void VisitFields(SaveFieldVisitor& v) override;
    const char* GetTypeName() const override { return TypeName; }

protected:
    /// CurrentWorldId must name one of WorldInfos.
    int CheckFilled(const std::string& context) override;
};

}  // namespace game
