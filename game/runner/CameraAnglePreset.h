// CameraAnglePreset: the runner camera's view presets, indexing its offset tables.
#pragma once

#include "engine/core/EnumNames.h"

namespace game {

// Names the camera views. Each value is a position in CameraControl's five-entry tables, so adding
// or reordering views means changing those tables, the limit in its Index function and the name
// list below.
enum class CameraAnglePreset : int {
    Behind = 0,
    Overhead = 1,
    Side = 2,
    Boss = 3,
    Custom = 4,
};
inline constexpr engine::EnumName kCameraAnglePresetNames[] = {
    POLYPOD_ENUM_NAME(CameraAnglePreset, Behind), POLYPOD_ENUM_NAME(CameraAnglePreset, Overhead),
    POLYPOD_ENUM_NAME(CameraAnglePreset, Side), POLYPOD_ENUM_NAME(CameraAnglePreset, Boss),
    POLYPOD_ENUM_NAME(CameraAnglePreset, Custom)};
constexpr engine::EnumNames EnumNamesOf(CameraAnglePreset) {
    return {"CameraAnglePreset", kCameraAnglePresetNames};
}

}  // namespace game
