// TentacleOwner: what a stepping tentacle asks of the body it belongs to (the runner avatar, the
// rivals and the free-roam avatar): a replacement when it lets go.
#pragma once

namespace game {

class BaseTentacle;
class FootPoint;

class TentacleOwner {
public:
    virtual ~TentacleOwner() = default;
    /// tentacle let go of foot index: drop it from the list and plant a fresh one under point.
    virtual void ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) = 0;
};

}  // namespace game
