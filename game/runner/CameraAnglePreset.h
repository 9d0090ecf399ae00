// CameraAnglePreset: the runner camera's view presets, indexing its offset tables.
#pragma once

namespace game {

enum class CameraAnglePreset : int {
    Behind = 0,
    Overhead = 1,
    Side = 2,
    Boss = 3,
    Custom = 4,
};

}  // namespace game
