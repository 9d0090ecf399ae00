/*
 * Forwards a buff's start, step and end to its callbacks, skipping an empty one because calling it
 * would throw.
 */
#include "game/data/BaseBuff.h"

namespace game {

BaseBuff::BaseBuff(std::string name, float d, std::function<void()> startCB,
                   std::function<void(float)> updataCB, std::function<void()> endCB)
    : Name(std::move(name)),
      duration(d),
      StartCB(std::move(startCB)),
      UpdataCB(std::move(updataCB)),
      EndCB(std::move(endCB)) {}

void BaseBuff::Begin() {
    if (StartCB)
        StartCB();
}

void BaseBuff::Tick(float time) {
    if (UpdataCB)
        UpdataCB(time);
}

// Runs after BuffMgr has lengthened duration, so an override sees the new total.
void BaseBuff::DurationAdd() {}

void BaseBuff::End() {
    if (EndCB)
        EndCB();
}

}  // namespace game
