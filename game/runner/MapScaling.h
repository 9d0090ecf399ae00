// MapScaling: a map met again after map 30 plays harder than the first time. Its rivals grow and
// its cuts (walls, traps, minus gates) bite deeper by the level's scale; what it gives is unchanged.
#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Multiplies the counts of the rivals under map (up to what their foot points can carry) and the
/// negative amounts of its gates and traps by scale, rounding toward zero. Call before the map's
/// first frame, so that labels and rival bodies are built from the scaled numbers.
void ScaleMap(engine::Transform& map, float scale);

}  // namespace game
