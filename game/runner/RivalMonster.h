// RivalMonster: what the level controller asks of a rival monster on the track: start running
// when the level starts, and tint its number tip by whether the avatar can beat it.
#pragma once

namespace game {

class RivalMonster {
public:
    virtual ~RivalMonster() = default;
    virtual void StartRun() = 0;
    /// Red when num is below the rival's own count, green otherwise.
    virtual void RefreshTipColor(int num) = 0;
};

}  // namespace game
