// Internal: what splits opaque instances into batches, and what a merged batch of small meshes
// must share.
#pragma once

#include <string_view>
#include <tuple>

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
    auto Tie() const { return std::tie(kind, name); }
};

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
    auto Tie() const { return std::tuple_cat(std::tie(mesh), sampled.Tie(), std::tie(doubleSided)); }
    /// What small meshes drawn merged must share: all of the key but the mesh.
    auto StateTie() const { return std::tuple_cat(sampled.Tie(), std::tie(doubleSided)); }
    bool operator<(const BatchKey& o) const { return Tie() < o.Tie(); }
    bool operator==(const BatchKey& o) const { return Tie() == o.Tie(); }
};

}  // namespace engine::detail
