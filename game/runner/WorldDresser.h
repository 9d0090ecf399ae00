// WorldDresser: gives a runner scene its world's look once the level's map is in it: the sky,
// fog, sun and colour grading of the camera and light, props along the track and on the
// horizon, and pits that go down into the dark instead of flat holes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/runner/WorldLook.h"

namespace game {

class WorldDresser {
public:
    /// A stretch of the track, world Z, that the ground plane must leave open.
    struct Span {
        float z0, z1;
    };
    /// The part of a dressing done on a map's copy before its level opens: the pits dug in the
    /// copy and the props laid out, asleep, under their own "WorldProps" root.
    struct Ahead {
        WorldLook look;
        std::vector<Span> openings;
        engine::Ref<engine::GameObject> props;
        /// Prop templates first loaded for it: their ids wait with the props'.
        std::vector<std::string> loaded;
    };

    /// Dresses the active scene around the map. seed picks the props' places (the same level
    /// gets the same places; the game's shared random sequence is left alone).
    static void Dress(const WorldLook& look, engine::Transform& map, uint32_t seed);
    /// Does on a copy made ahead (InstantiateAhead) what Dress would do to it once it is in the
    /// scene; everything it makes takes provisional ids.
    static Ahead DressAhead(const WorldLook& look, engine::Transform& copy, uint32_t seed);
    /// The rest of Dress once that copy has been adopted: the light, the ground cut open and the
    /// props put in the scene, with the ids, order and places Dress would have given them.
    static void FinishDress(Ahead& ahead);
    /// Throws away a dressing made ahead that will not be used, and the templates it loaded, so
    /// that they are loaded again when they are first really needed.
    static void DropAhead(Ahead& ahead);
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
