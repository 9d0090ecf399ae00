// The procedural meshes content names: box, sphere, capsule, cylinder, cone, plane, quad, gem,
// rounded panel (also "roundedpanel"/"rounded_panel"), tube, pit (the inside of an open box)
// and star (a four-pointed glint), plus the skinned tentacle tube.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

/// Sizes of a primitive. All primitives are centred on the origin and fill size along X, Y, Z
/// (plane: X by Z facing +Y; quad: X by Y facing -Z, towards a camera looking along +Z).
struct MeshParams {
    Vector3 size{1.0f};
    /// Segments around (sphere, capsule, cylinder, cone, tube, gem facets).
    int segments = 24;
    /// Corner radius of the rounded panel; wall thickness of the tube.
    float radius = 0.1f;

    bool operator==(const MeshParams&) const = default;
};

struct SkinnedTubeParams {
    int bones = 2;              // bones in the chain (at least 2)
    int rings = 24;             // rings along the tube (at least 2)
    int sides = 12;             // vertices around a ring (at least 3)
    float radiusStart = 0.2f;   // at the first bone
    float radiusEnd = 0.05f;    // at the last bone
    int suckers = 0;            // bumps along the underside (local -Y), 0 for none
    float suckerHeight = 0.3f;  // bump height as a fraction of the local radius

    bool operator==(const SkinnedTubeParams&) const = default;
};

class MeshPrimitives {
public:
    /// True for the names Build accepts (case-insensitive, spaces/underscores ignored).
    static bool IsKnown(const std::string& name);
    /// Builds the named primitive; an unknown name yields an empty mesh.
    static MeshData Build(const std::string& name, const MeshParams& params);
    /// True when the mesh at a size equals the unit-size mesh scaled by it (box, sphere,
    /// cylinder, cone, plane, quad, gem, pit, star), so renderers may share the unit mesh.
    static bool ScalesLinearly(const std::string& name);
    /// A cached shared copy (meshes are immutable once built).
    static std::shared_ptr<const MeshData> Get(const std::string& name, const MeshParams& params);
    /// The bounds of the mesh Build gives, kept without the mesh (exactly its ComputeBounds).
    static RenderBounds GetBounds(const std::string& name, const MeshParams& params);
    /// The cached copy Get would give, or null when it would have to build one (or the name is
    /// unknown).
    static std::shared_ptr<const MeshData> Find(const std::string& name, const MeshParams& params);
    /// The normalised key of a name ("Rounded Panel" -> "roundedpanel"), empty when unknown.
    static std::string Normalize(const std::string& name);

    static SkinnedMeshData BuildSkinnedTube(const SkinnedTubeParams& params);
};

}  // namespace engine
