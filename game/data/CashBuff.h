// A buff kind; the manager tells kinds apart by their type.
#pragma once

#include "game/data/BaseBuff.h"

namespace game {

class CashBuff : public BaseBuff {
public:
    using BaseBuff::BaseBuff;
};

}  // namespace game
