/*
 * Resets the saved time to 0 and declares its valid range, which excludes negatives.
 */
#include "game/data/GameData.h"

#include <limits>

namespace game {

void GameData::InitDefault() {
    GameTime = 0;
}

void GameData::VisitFields(SaveFieldVisitor& v) {
    v("GameTime", GameTime, 0, std::numeric_limits<int>::max());
}

}  // namespace game
