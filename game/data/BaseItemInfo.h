// Saved state of one upgrade: its evolution rank and its level.
#pragma once

#include "game/data/BaseSaveInfo.h"

namespace game {

class BaseItemInfo : public BaseSaveInfo {
public:
    static constexpr const char* TypeName = "BaseItemInfo";

    /// Evolution rank, 0 to 7.
    int Rank = 0;
    /// Upgrade level, 0 to 35.
    int Lv = 0;
    static constexpr int MaxRank = 7;
    static constexpr int MaxLv = 35;

    void InitDefault() override;
    void VisitFields(SaveFieldVisitor& v) override;
    const char* GetTypeName() const override { return TypeName; }
};

}  // namespace game
