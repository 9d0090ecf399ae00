// Internal: the world-space vertices of small meshes drawn merged, kept from frame to frame per
// renderer so scenery that stands still is not moved into the world again every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/detail/FrameData.h"

namespace engine::detail {

class MergedMeshCache {
public:
    /// mesh moved into the world as inst, for the renderer source. Rebuilt only when the mesh or
    /// anything in inst differs from the last time source asked; valid until the next call.
    const std::vector<WorldVertex>& Vertices(const void* source, const std::shared_ptr<const MeshData>& mesh,
                                             const MeshInstance& inst);
    /// Forgets the renderers no pass asked for since the last call (gone, hidden or culled).
    void EndFrame();
    /// How many times vertices were moved into the world since the cache was made.
    uint64_t GetRebuilds() const { return m_Rebuilds; }

private:
    struct Entry {
        std::shared_ptr<const MeshData> mesh;  // held, so another mesh cannot take its address
        MeshInstance instance{};
        std::vector<WorldVertex> vertices;
        bool used = false;
    };
    std::unordered_map<const void*, Entry> m_Entries;
    uint64_t m_Rebuilds = 0;
};

}  // namespace engine::detail
