/*
 * Resets an upgrade's two numbers and lists them with their permitted ranges.
 */
#include "game/data/BaseItemInfo.h"

namespace game {

void BaseItemInfo::InitDefault() {
    Rank = 0;
    Lv = 0;
}

void BaseItemInfo::VisitFields(SaveFieldVisitor& v) {
    v("Rank", Rank, 0, MaxRank);
    v("Lv", Lv, 0, MaxLv);
}

}  // namespace game
