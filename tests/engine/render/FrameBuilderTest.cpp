#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/detail/FrameBuilder.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using detail::FrameBuilder;
using detail::PassLists;

class FrameBuilderTest : public testing::EngineTest {
protected:
    static Camera& MakeCamera() {
        auto* cam = GameObject::Create("MainCamera")->AddComponent<Camera>();
        cam->GetTransform().SetPosition({3, 4, -14});
        cam->GetTransform().LookAt(Vector3(3, 0, 0));
        return *cam;
    }
    static Matrix4x4 ViewProj(const Camera& cam) { return cam.GetProjectionMatrix() * cam.GetViewMatrix(); }
};

// A tube's frames are sent as three rows of the blend of the two bones around each ring; every
// bone here has its own turn and scale, so a row or column out of place shows.
TEST_F(FrameBuilderTest, EachRingSendsTheRowsOfTheBlendOfItsTwoBones) {
    GameObject* tubeGo = GameObject::Create("Tube");
    auto* tube = tubeGo->AddComponent<SkinnedMeshRenderer>();
    tube->SetTubeShape(0.3f, 0.1f, 7, 6);
    Transform* parent = &tubeGo->GetTransform();
    for (int i = 0; i < 4; ++i) {
        GameObject* bone = GameObject::Create("Bone" + std::to_string(i));
        bone->GetTransform().SetParent(&tubeGo->GetTransform());
        bone->GetTransform().SetLocalPosition(
            {0.3f * static_cast<float>(i), 0.2f, 1.1f * static_cast<float>(i)});
        bone->GetTransform().SetLocalRotation(
            glm::angleAxis(0.4f + 0.3f * static_cast<float>(i), glm::normalize(Vector3(1, 2, 3 + i))));
        bone->GetTransform().SetLocalScale({1.0f + 0.2f * static_cast<float>(i), 0.7f, 1.3f});
    }
    parent->SetPosition({1, 2, 3});
    ASSERT_EQ(tube->GetBones().size(), 4u);

    FrameBuilder builder;
    builder.CollectBones();
    ASSERT_EQ(builder.GetSkins().size(), 1u);
    const detail::SkinEntry& skin = builder.GetSkins()[0];
    const auto data = builder.GetBoneData();
    std::vector<Matrix4x4> world;
    for (Transform* bone : tube->GetBones())
        world.push_back(bone->GetLocalToWorldMatrix());

    auto check = [&](const SkinnedMeshData& mesh, int firstFrame, const char* which) {
        ASSERT_LE(static_cast<size_t>(firstFrame + static_cast<int>(mesh.frameBones.size())) * 3,
                  data.size());
        for (size_t ring = 0; ring < mesh.frameBones.size(); ++ring) {
            const float b = mesh.frameBones[ring];
            const int k = std::clamp(static_cast<int>(std::floor(b)), 0, 3);
            const float f = std::clamp(b - static_cast<float>(k), 0.0f, 1.0f);
            const Matrix4x4 blend = world[k] * (1.0f - f) + world[std::min(k + 1, 3)] * f;
            for (int row = 0; row < 3; ++row) {
                const Vector4& sent = data[(static_cast<size_t>(firstFrame) + ring) * 3 + row];
                for (int col = 0; col < 4; ++col)
                    EXPECT_FLOAT_EQ(sent[col], blend[col][row])
                        << which << " ring " << ring << " row " << row;
            }
        }
    };
    check(*tube->GetMesh(), skin.firstFrame, "tube");
    check(*tube->GetShadowMesh(), skin.firstShadowFrame, "shadow tube");

    // The tube's thickness follows its widest bone.
    float scale = 0.0f;
    for (const Matrix4x4& m : world)
        scale = std::max({scale, glm::length(Vector3(m[0])), glm::length(Vector3(m[1]))});
    EXPECT_FLOAT_EQ(skin.thickness, 0.3f * scale);
}

// Instances of one key stay in the order their renderers came and make one batch however the
// keys interleave; the shadow map, which samples nothing, draws them all as one.
TEST_F(FrameBuilderTest, InterleavedKeysMakeOneBatchEachInTheOrderTheRenderersCame) {
    Material red;
    red.name = "TestRed";
    red.color = Color(1, 0, 0, 1);
    Material green = red;
    green.name = "TestGreen";
    green.color = Color(0, 1, 0, 1);
    Material checker = red;
    checker.name = "TestChecker";
    checker.pattern = "checker";
    MaterialLibrary::Add(red);
    MaterialLibrary::Add(green);
    MaterialLibrary::Add(checker);
    Camera& cam = MakeCamera();
    // Big spheres: too many vertices to be merged, so each key is an instanced batch.
    const char* materials[] = {"TestRed", "TestChecker", "TestGreen", "TestChecker", "TestRed"};
    for (int i = 0; i < 5; ++i) {
        auto* r = GameObject::Create("Ball" + std::to_string(i))->AddComponent<MeshRenderer>();
        r->SetMesh("sphere", {Vector3(1.0f), 64, 0.1f});
        r->SetMaterial(materials[i]);
        r->GetTransform().SetPosition({1.5f * static_cast<float>(i), 0, 0});
    }
    FrameBuilder builder;
    PassLists lists;
    builder.CollectBones();
    builder.CollectMeshes(cam.GetCullingMask(), true);
    auto xsOf = [&](const detail::Batch& b) {
        std::vector<float> xs;
        for (size_t i = b.first; i < b.first + b.count; ++i)
            xs.push_back(lists.meshInstances[i].model[3].x);
        return xs;
    };

    builder.BuildBatches(lists, &cam, ViewProj(cam), cam.GetTransform().GetPosition(), false);
    ASSERT_TRUE(lists.merged.empty());
    ASSERT_EQ(lists.opaque.size(), 2u);
    // Plain white before a pattern; the first material of a key stands for the batch.
    EXPECT_EQ(lists.opaque[0].material->name, "TestRed");
    EXPECT_EQ(xsOf(lists.opaque[0]), (std::vector<float>{0.0f, 3.0f, 6.0f}));
    EXPECT_EQ(lists.opaque[1].material->name, "TestChecker");
    EXPECT_EQ(xsOf(lists.opaque[1]), (std::vector<float>{1.5f, 4.5f}));
    // Each instance keeps its own colour.
    EXPECT_EQ(lists.meshInstances[lists.opaque[0].first + 1].tint, Vector4(0, 1, 0, 1));

    builder.BuildBatches(lists, nullptr, ViewProj(cam), cam.GetTransform().GetPosition(), true);
    ASSERT_EQ(lists.opaque.size(), 1u);
    EXPECT_EQ(xsOf(lists.opaque[0]), (std::vector<float>{0.0f, 1.5f, 3.0f, 4.5f, 6.0f}));
    builder.EndFrame();
}

}  // namespace
}  // namespace engine
