// GameMode: the avatar's posture; kept for content, nothing reads it.
#pragma once

namespace game {

enum class GameMode { stand = 0, Sitting = 1 };

}  // namespace game
