/*
 * Builds the primitive shapes and the skinned tube and checks their geometry: index ranges,
 * bounds, facing, and the bone blend each vertex carries. It also checks the cache behind Get,
 * which hands out shared meshes and drops those without a holder. Build and BuildSkinnedTube
 * return meshes by value for inspection, whereas the cache tests compare pointers, because sharing
 * shows only in the address.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

// Every triangle must face the way its vertex normals point (front = clockwise from outside).
int CountMisfacedTriangles(const MeshData& m) {
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // For a clockwise triangle in the left-handed world this points towards the viewer: a
        // (0,0,0), b (0,1,0), c (1,0,0) gives (0,0,-1), the side from which those corners run
        // clockwise.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction; its dot product would be zero and it would be
        // counted as misfaced.
        if (glm::length(face) < 1e-9f)
            continue;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            ++bad;
    }
    return bad;
}

TEST(MeshPrimitivesTest, PrimitivesFillTheirSizeAndFaceOutwards) {
    // Extents are half sizes, so a box of 2, 1, 4 expects 1, 0.5, 2. Flat shapes expect zero along
    // their thin axis whatever size is given there. The mixed spellings of the names check that
    // case and spaces do not matter.
    struct Case {
        const char* name;
        Vector3 size;
        int vertices;  // -1: not checked
        int indices;
        Vector3 extents;
    } cases[] = {
        {"box", {2, 1, 4}, 24, 36, {1, 0.5f, 2}},
        {"Plane", {10, 1, 6}, 4, 6, {5, 0, 3}},
        {"quad", {2, 3, 1}, 4, 6, {1, 1.5f, 0}},
        {"sphere", {2, 2, 2}, -1, -1, {1, 1, 1}},
        {"capsule", {1, 2, 1}, -1, -1, {0.5f, 1, 0.5f}},
        {"cylinder", {1, 2, 1}, -1, -1, {0.5f, 1, 0.5f}},
        {"cone", {1, 2, 1}, -1, -1, {0.5f, 1, 0.5f}},
        {"gem", {1, 1, 1}, -1, -1, {0.5f, 0.5f, 0.5f}},
        {"Rounded Panel", {4, 2, 0.2f}, -1, -1, {2, 1, 0.1f}},
        {"tube", {1, 2, 1}, -1, -1, {0.5f, 1, 0.5f}},
        {"pit", {2, 3, 4}, 20, 30, {1, 1.5f, 2}},
        {"star", {2, 2, 1}, 9, 24, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshParams p;
        p.size = c.size;
        p.segments = 16;
        p.radius = 0.2f;
        MeshData m = MeshPrimitives::Build(c.name, p);
        // An empty mesh has no index or triangle to fail on, so the checks on those below would
        // pass without testing anything.
        ASSERT_FALSE(m.indices.empty());
        if (c.vertices >= 0) {
            EXPECT_EQ(static_cast<int>(m.vertices.size()), c.vertices);
        }
        if (c.indices >= 0) {
            EXPECT_EQ(static_cast<int>(m.indices.size()), c.indices);
        }
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // ASSERT leaves the test at the first index out of range, before CountMisfacedTriangles
        // would read past the vertices with it.
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        // The allowance grows with the shape: an extent of 1 may be off by 0.0301, a flat axis by
        // only 0.0001.
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes with few segments may fall a little short of the box around them.
            EXPECT_NEAR(m.bounds.extents[axis], c.extents[axis], c.extents[axis] * 0.03f + 1e-4f)
                << "axis " << axis;
            EXPECT_NEAR(m.bounds.center[axis], 0.0f, 0.02f) << "axis " << axis;
        }
        EXPECT_EQ(CountMisfacedTriangles(m), 0);
    }
}

TEST(MeshPrimitivesTest, UnknownNamesGiveEmptyMeshes) {
    EXPECT_FALSE(MeshPrimitives::IsKnown("teapot"));
    EXPECT_TRUE(MeshPrimitives::Build("teapot", {}).vertices.empty());
    EXPECT_TRUE(MeshPrimitives::IsKnown("rounded_panel"));
    EXPECT_EQ(MeshPrimitives::Get("box", {}), MeshPrimitives::Get("Box", {})) << "equal meshes are shared";
}

// Every level brings sizes of its own: the shared copies no renderer holds any more are let go,
// the ones still held stay shared.
TEST(MeshPrimitivesTest, TheCacheLetsGoOfMeshesNobodyHolds) {
    const std::shared_ptr<const MeshData> held = MeshPrimitives::Get("sphere", {Vector3(0.123f), 8, 0.1f});
    // The returned pointer is gone once this statement ends, so from here on the test does not
    // keep this mesh alive.
    const std::weak_ptr<const MeshData> dropped = MeshPrimitives::Get("sphere", {Vector3(0.456f), 8, 0.1f});
    // The widths run from 1.000 to 2.999, each a new size to cache, which gives the cache reason
    // to clear out unheld meshes.
    for (int i = 0; i < 2000; ++i)
        MeshPrimitives::Get("box", {Vector3(1.0f + static_cast<float>(i) * 0.001f), 24, 0.1f});
    EXPECT_TRUE(dropped.expired());
    // As the held mesh is still alive, a rebuilt one would have a different address and fail here.
    EXPECT_EQ(MeshPrimitives::Get("sphere", {Vector3(0.123f), 8, 0.1f}), held);
}

TEST(MeshPrimitivesTest, SkinnedTubeSpansTheChainAndTapers) {
    SkinnedTubeParams p;
    p.bones = 24;
    p.rings = 30;
    p.sides = 10;
    p.radiusStart = 0.4f;
    p.radiusEnd = 0.1f;
    SkinnedMeshData m = MeshPrimitives::BuildSkinnedTube(p);
    EXPECT_EQ(m.boneCount, 24);
    // Ten sides take eleven vertices a ring, one more than the sides, and one further vertex is
    // added to the 30 rings, making 331.
    EXPECT_EQ(m.vertices.size(), static_cast<size_t>(30 * 11 + 1));
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size());
    float minBone = 1e9f, maxBone = -1;
    // The whole part of v.bone names a bone and the fraction is the weight of the next: 4.25 is
    // three quarters bone 4 and one quarter bone 5. With 24 bones the value must stay below 23 for
    // a next bone to exist.
    for (const auto& v : m.vertices) {
        minBone = std::min(minBone, v.bone);
        maxBone = std::max(maxBone, v.bone);
    }
    EXPECT_EQ(minBone, 0.0f);
    EXPECT_GT(maxBone, 22.99f);
    EXPECT_LT(maxBone, 23.0f) << "the last ring still blends with a next bone";
    // The renderer skins a vertex with the blended matrix of its ring frame, so the frame must
    // carry exactly the vertex's own blend.
    ASSERT_EQ(m.frameBones.size(), static_cast<size_t>(30));
    for (const auto& v : m.vertices) {
        auto frame = static_cast<size_t>(v.frame);
        ASSERT_LT(frame, m.frameBones.size());
        EXPECT_EQ(m.frameBones[frame], v.bone);
    }
    EXPECT_NEAR(glm::length(Vector2(m.vertices.front().offset)), 0.4f, 1e-4f);
    // Vertex 29 * 11 = 319 is the first of the last ring.
    EXPECT_NEAR(glm::length(Vector2(m.vertices[29 * 11].offset)), 0.1f, 1e-4f);

    p.suckers = 6;
    SkinnedMeshData bumpy = MeshPrimitives::BuildSkinnedTube(p);
    float maxRadius = 0;
    // Covers the first six rings. A smooth tube narrows from 0.4, so a larger radius there can
    // only come from a sucker.
    for (size_t i = 0; i < 11 * 6; ++i)
        maxRadius = std::max(maxRadius, glm::length(Vector2(bumpy.vertices[i].offset)));
    EXPECT_GT(maxRadius, 0.4f) << "suckers bulge out of the tube";
}

}  // namespace
}  // namespace engine
