// One upgrade over its saved record: level, rank, caps, value and price from the tables.
#pragma once

#include <array>
#include <string>

#include "game/data/BaseItemInfo.h"

namespace game {

class BaseItemModel {
public:
    static constexpr std::array<int, 8> DefaultMaxList{5, 10, 15, 20, 25, 30, 35, 35};

    /// 1 = tentacle count (m_NumData), 2 = speed (m_SpeedData), 3 = income (m_WidthData).
    int ID = 0;
    /// The level cap of each rank; rank 7 repeats 35, so nothing more can be bought there.
    std::array<int, 8> MaxList = DefaultMaxList;
    /// The saved record; owned by the world record, which outlives the model.
    BaseItemInfo* Info = nullptr;

    void Init(int id, BaseItemInfo* info, const std::array<int, 8>& maxlist);

    int GetLV() const { return Info->Lv; }
    void SetLV(int lv) { Info->Lv = lv; }
    int GetRank() const { return Info->Rank; }
    int GetMaxLv() const;
    void AddLV();
    /// The table row Lv's Value; 1 for an ID outside 1-3.
    float GetValue() const;
    /// The table row Lv's Consume, the price of the next level; 1 for an ID outside 1-3.
    float GetConsume() const;
    std::string GetValueStr() const;
    /// Consume <= the current world's money.
    bool CanUp() const;
    bool IsMax() const;
    /// The fill of the current rank, 0 to 1. At rank 7 (both bounds 35) a full bar: 1.
    float GetProgress() const;
    bool CanAdvanced() const;
    bool NeedAdvanced() const;
    void Advanced();
    /// The level within the current rank.
    int Index() const;

private:
    int PreviousCap() const;
    size_t RankIndex(int rank) const;
};

}  // namespace game
