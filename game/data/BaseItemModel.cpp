#include "game/data/BaseItemModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"

namespace game {

namespace {

// The row of an upgrade at a level. Rows run 0 to 35; a table that is missing or too short is a
// content error, answered with a price nobody can pay rather than a read past the end.
template <class Row>
const Row* FindRow(const std::vector<Row>& table, int lv, int id) {
    if (lv >= 0 && static_cast<size_t>(lv) < table.size())
        return &table[static_cast<size_t>(lv)];
    engine::Log::Error("tables: no row " + std::to_string(lv) + " for upgrade " + std::to_string(id));
    return nullptr;
}

template <class Get>
float RowField(int id, int lv, Get get, float missing) {
    const GameConfigurations* data = DataContral::GetExcleData();
    if (data == nullptr) {
        engine::Log::Error("tables: not loaded");
        return missing;
    }
    switch (id) {
        case 1:
            if (auto* r = FindRow(data->m_NumData, lv, id))
                return get(*r);
            return missing;
        case 2:
            if (auto* r = FindRow(data->m_SpeedData, lv, id))
                return get(*r);
            return missing;
        case 3:
            if (auto* r = FindRow(data->m_WidthData, lv, id))
                return get(*r);
            return missing;
        default:
            return 1;
    }
}

}  // namespace

void BaseItemModel::Init(int id, BaseItemInfo* info, const std::array<int, 8>& maxlist) {
    ID = id;
    Info = info;
    MaxList = maxlist;
}

// A saved rank outside 0-7 (a damaged save) reads as the nearest real rank instead of past the caps.
size_t BaseItemModel::RankIndex(int rank) const {
    if (rank < 0)
        return 0;
    return std::min(static_cast<size_t>(rank), MaxList.size() - 1);
}

int BaseItemModel::GetMaxLv() const {
    return MaxList[RankIndex(GetRank())];
}

void BaseItemModel::AddLV() {
    if (GetLV() < GetMaxLv())
        SetLV(GetLV() + 1);
}

float BaseItemModel::GetValue() const {
    return RowField(
        ID, GetLV(), [](const auto& row) { return row.Value; }, 0.0f);
}

float BaseItemModel::GetConsume() const {
    return RowField(
        ID, GetLV(), [](const auto& row) { return row.Consume; }, FLT_MAX);
}

std::string BaseItemModel::GetValueStr() const {
    std::string text = "+";  // appended: gcc 12 misreports "+" + std::string (-Wrestrict)
    if (ID == 3) {
        text += std::to_string(GetLV() - 1);
        text += "%";
        return text;
    }
    if (ID == 2) {
        double num = static_cast<double>(GetValue()) - 10;
        text += GameServices::Panels().GetNumStr(num, 0);
        return text;
    }
    return "";
}

bool BaseItemModel::CanUp() const {
    return GetConsume() <= DataContral::GetCurrentWorld().GetMoney();
}

bool BaseItemModel::IsMax() const {
    return GetLV() >= GetMaxLv();
}

int BaseItemModel::PreviousCap() const {
    int rank = GetRank();
    return rank > 0 ? MaxList[RankIndex(rank - 1)] : 0;
}

float BaseItemModel::GetProgress() const {
    int low = PreviousCap();
    int span = GetMaxLv() - low;
    if (span <= 0)
        return 1;  // the last rank has no span left: shown as a full bar
    return static_cast<float>(GetLV() - low) / static_cast<float>(span);
}

bool BaseItemModel::CanAdvanced() const {
    return GetLV() == GetMaxLv() && GetRank() < static_cast<int>(MaxList.size()) - 1;
}

bool BaseItemModel::NeedAdvanced() const {
    return GetMaxLv() != MaxList.back();
}

void BaseItemModel::Advanced() {
    ++Info->Rank;
}

int BaseItemModel::Index() const {
    return GetLV() - PreviousCap();
}

}  // namespace game
