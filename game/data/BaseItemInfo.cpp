#include "game/data/BaseItemInfo.h"

namespace game {

void BaseItemInfo::InitDefault() {
    Rank = 0;
    Lv = 0;
}

void BaseItemInfo::VisitFields(SaveFieldVisitor& v) {
    v("Rank", Rank);
    v("Lv", Lv);
}

}  // namespace game
