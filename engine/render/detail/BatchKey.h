// Internal: what splits opaque instances into batches, and what a merged batch of small meshes
// must share.
#pragma once

#include <functional>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/detail/PatternTextures.h"

namespace engine::detail {

/// What a batch samples: white, a pattern's mask (in any colours) or an image, by name.
struct Sampled {
    enum Kind : uint8_t { White, Pattern, Image } kind = White;
    std::string_view name;

    explicit Sampled(const Material& m) {
        if (!m.texture.empty())
            *this = {Image, m.texture};
        else if (IsPattern(m.pattern))
            *this = {Pattern, m.pattern};
    }
    Sampled(Kind k, std::string_view n) : kind(k), name(n) {}
    Sampled() = default;
};

/// Names by their characters; keys that meet mostly share one material, and so the very same
/// characters, which need no compare.
inline int CompareNames(std::string_view a, std::string_view b) {
    if (a.data() == b.data() && a.size() == b.size())
        return 0;
    return a.compare(b);
}

/// What splits a batch: the mesh, what it samples and the face culling. Depth alone needs
/// neither (the shadow pass culls back faces).
struct BatchKey {
    const void* mesh;
    Sampled sampled;
    bool doubleSided;

    BatchKey(const void* m, const Material& material, bool depthOnly)
        : mesh(m),
          sampled(depthOnly ? Sampled() : Sampled(material)),
          doubleSided(!depthOnly && material.doubleSided) {}
    /// The key depth alone gives (what BatchKey(m, any material, true) gives).
    static BatchKey DepthOnly(const void* m) { return {m, Sampled(), false}; }
    BatchKey(const void* m, Sampled s, bool twoSided) : mesh(m), sampled(s), doubleSided(twoSided) {}

    /// Ordered by mesh, then by the state: what is sampled, then the culling.
    bool operator<(const BatchKey& o) const {
        if (mesh != o.mesh)
            return std::less<const void*>()(mesh, o.mesh);
        return CompareState(o) < 0;
    }
    bool operator==(const BatchKey& o) const { return mesh == o.mesh && CompareState(o) == 0; }
    /// What small meshes drawn merged must share: all of the key but the mesh (<0, 0, >0).
    int CompareState(const BatchKey& o) const {
        if (sampled.kind != o.sampled.kind)
            return sampled.kind < o.sampled.kind ? -1 : 1;
        if (const int c = CompareNames(sampled.name, o.sampled.name); c != 0)
            return c;
        return static_cast<int>(doubleSided) - static_cast<int>(o.doubleSided);
    }
};

}  // namespace engine::detail
