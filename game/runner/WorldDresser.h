// WorldDresser: gives a runner scene its world's look once the level's map is in it: the sky,
// fog, sun and colour grading of the camera and light, props along the track and on the
// horizon, and pits that go down into the dark instead of flat holes.
#pragma once

#include <cstdint>

#include "engine/core/Transform.h"
#include "game/runner/WorldLook.h"

namespace game {

class WorldDresser {
public:
    /// Dresses the active scene around the map. seed picks the props' places (the same level
    /// gets the same places; the game's shared random sequence is left alone).
    static void Dress(const WorldLook& look, engine::Transform& map, uint32_t seed);
    /// The sky, fog and grading of the main camera and the sun of the main light.
    static void ApplyLight(const WorldLook& look);
    /// Turns each drop's flat shaft into walls going down to the pit's floor, and cuts the
    /// scene's ground plane open above them so it does not close the pits off. Returns the
    /// number of pits dug.
    static int DigPits(const WorldLook& look, engine::Transform& map);
    /// Places the look's props from the start line to beyond the map's end under a new root
    /// object "WorldProps". Returns that root.
    static engine::Transform* PlaceProps(const WorldLook& look, engine::Transform& map, uint32_t seed);

    /// How deep a pit is drawn: down to the floor the maps put under a drop.
    static constexpr float kPitDepth = 3.0f;
};

}  // namespace game
