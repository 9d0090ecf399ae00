#include "game/data/GameData.h"

namespace game {

void GameData::InitDefault() {
    GameTime = 0;
}

void GameData::VisitFields(SaveFieldVisitor& v) {
    v("GameTime", GameTime);
}

}  // namespace game
