// The stored speed preset of the runner avatar.
#pragma once

namespace game {

enum class PlayerSpeedPreset : int {
    Slow = 0,
    Medium = 1,
    Fast = 2,
    Custom = 3,
};

}  // namespace game
