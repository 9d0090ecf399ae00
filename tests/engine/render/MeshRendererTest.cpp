#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class MeshRendererTest : public testing::EngineTest {};

// The kept draw pose must follow every way a renderer's world can change, its ancestors' too.
TEST_F(MeshRendererTest, TheKeptDrawPoseFollowsEveryChangeOfItsWorld) {
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* other = GameObject::Create("Other");
    other->GetTransform().SetPosition({-4, 0, 9});
    parent->GetTransform().SetParent(&grand->GetTransform());
    auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    Transform& t = r->GetTransform();
    t.SetParent(&parent->GetTransform());
    t.SetLocalPosition({1, 0, 0});

    const struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"own local move",
         [&] {
             t.SetLocalPosition({2, 1, 0});
         }},
        {"parent world move",
         [&] {
             parent->GetTransform().SetPosition({0, 3, 5});
         }},
        {"grandparent rotation",
         [&] { grand->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, Vector3(0, 1, 0))); }},
        {"grandparent scale",
         [&] {
             grand->GetTransform().SetLocalScale({2, 1, 3});
         }},
        {"new parent", [&] { t.SetParent(&other->GetTransform()); }},
        {"new size",
         [&] {
             r->SetMesh("box", {Vector3(3, 1, 2), 24, 0.1f});
         }},
        {"other primitive", [&] { r->SetMesh("sphere"); }},
    };
    for (const Step& step : steps) {
        r->GetDrawPose();  // kept from before the change
        step.change();
        Vector3 drawScale;
        const auto& mesh = r->GetDrawMesh(drawScale);
        const Matrix4x4 expected = t.GetLocalToWorldMatrix() * glm::scale(Matrix4x4(1.0f), drawScale);
        const MeshRenderer::DrawPose& pose = r->GetDrawPose();
        const RenderBounds world = TransformBounds(mesh->bounds, expected);
        EXPECT_EQ(pose.mesh->get(), mesh.get()) << step.name;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(pose.model[c][row], expected[c][row], 1e-5f) << step.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(pose.world.center[a], world.center[a], 1e-5f) << step.name;
            EXPECT_NEAR(pose.world.extents[a], world.extents[a], 1e-5f) << step.name;
        }
    }
}

}  // namespace
}  // namespace engine
