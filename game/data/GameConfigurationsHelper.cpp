/*
 * Reads table rows from text cells, each pull advancing the row's cursor. The three priced tables
 * share one template; the level table has no price and reads two cells.
 */
#include "game/data/GameConfigurationsHelper.h"

namespace game {

namespace {

// The order of the pulls is the column order of the text and must not change.
template <class Row>
Row PullUpgradeRow(DataRow& row) {
    Row r;
    r.Lv = row.PullInt();
    r.Value = row.PullFloat();
    r.Consume = row.PullFloat();
    return r;
}

}  // namespace

LevelData GameConfigurationsHelper::GetLevelData(DataRow& row) {
    LevelData r;
    r.Lv = row.PullInt();
    r.Value = row.PullFloat();
    return r;
}

NumData GameConfigurationsHelper::GetNumData(DataRow& row) {
    return PullUpgradeRow<NumData>(row);
}
SpeedData GameConfigurationsHelper::GetSpeedData(DataRow& row) {
    return PullUpgradeRow<SpeedData>(row);
}
WidthData GameConfigurationsHelper::GetWidthData(DataRow& row) {
    return PullUpgradeRow<WidthData>(row);
}

}  // namespace game
