// MapScaling: a map met again after map 30 plays harder than the first time. Every amount on it,
// rivals, cuts and gains alike, grows by the level's scale, while the monster starts from the count
// its upgrade gives: a wrong turn costs more, and the choices of the map keep their sense.
#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Multiplies the counts of the rivals under map (up to what their foot points can carry) and the
/// amounts of its gates, traps and crates by scale, rounding toward zero. Call before the map's
/// first frame, so that labels and rival bodies are built from the scaled numbers.
void ScaleMap(engine::Transform& map, float scale);

}  // namespace game
