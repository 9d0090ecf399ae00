// Bomb: a track hazard that behaves exactly like an Item; its own type lets maps and tools tell
// the explosive ones apart.
#pragma once

#include "game/runner/Item.h"

namespace game {

class Bomb : public Item {
    POLYPOD_COMPONENT(Bomb)
};

}  // namespace game
