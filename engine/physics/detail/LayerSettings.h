// Internal: the 32 layers' names and which pairs of layers collide (read from
// "Settings/Physics.json"), and the rule for which pairs of proxies are considered at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine::detail {

struct PhysicsProxy;

struct LayerSettings {
    std::array<uint32_t, 32> masks{};
    std::array<std::string, 32> names{};

    /// Everything collides, then the content's settings apply; a broken file is logged and ignored.
    void Load();
    /// a and b are 0..31.
    void Set(int a, int b, bool collide);
    bool Get(int a, int b) const { return (masks[static_cast<size_t>(a)] & (1u << b)) != 0; }
    /// The layer of that name, or -1.
    int OfName(const std::string& name) const;
};

/// Pairs that neither the broadphase nor the narrowphase should consider.
bool Collides(const PhysicsProxy* a, const PhysicsProxy* b, const LayerSettings& layers);

}  // namespace engine::detail
