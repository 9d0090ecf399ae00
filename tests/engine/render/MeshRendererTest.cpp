#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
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

// Scenery is laid out by these boxes, so they must be those of the mesh at its size to the last
// bit, also where only a unit mesh is drawn.
TEST_F(MeshRendererTest, BoundsAreThoseOfTheMeshAtItsSize) {
    const struct Case {
        const char* mesh;
        MeshParams params;
    } cases[] = {
        {"sphere", {Vector3(25.842f, 10.5339f, 15.9513f), 24, 0.1f}},
        {"cylinder", {Vector3(0.37f, 2.9f, 0.41f), 12, 0.1f}},
        {"cone", {Vector3(1.3f, 3.7f, 1.1f), 16, 0.1f}},
        {"box", {Vector3(4.7f, 0.6f, 12.0f), 24, 0.1f}},
        {"gem", {Vector3(0.7f, 0.5f, 0.7f), 8, 0.1f}},
        {"capsule", {Vector3(0.9f, 2.2f, 0.9f), 12, 0.1f}},  // drawn at its size
    };
    auto* r = GameObject::Create("Prop")->AddComponent<MeshRenderer>();
    r->GetTransform().SetPosition({3.3f, -1.1f, 7.9f});
    r->GetTransform().SetLocalRotation(glm::angleAxis(0.4f, Vector3(0, 1, 0)));
    for (const Case& c : cases) {
        r->SetMesh(c.mesh, c.params);
        const RenderBounds expected = TransformBounds(MeshPrimitives::Build(c.mesh, c.params).bounds,
                                                      r->GetTransform().GetLocalToWorldMatrix());
        for (int pass = 0; pass < 2; ++pass) {  // the second from what was kept
            const RenderBounds got = r->GetBounds();
            EXPECT_EQ(got.center, expected.center) << c.mesh << " pass " << pass;
            EXPECT_EQ(got.extents, expected.extents) << c.mesh << " pass " << pass;
        }
    }
}

// Every size of a shape is drawn with one unit mesh; holding each size's own mesh as well cost an
// arena's worth of hills and trees (megabytes) for nothing.
TEST_F(MeshRendererTest, ADrawnShapeHoldsNoMeshAtItsOwnSize) {
    const MeshParams params{Vector3(2.71f, 1.41f, 3.14f), 24, 0.1f};
    auto* r = GameObject::Create("Hill")->AddComponent<MeshRenderer>();
    r->SetMesh("sphere", params);
    Vector3 scale;
    const std::weak_ptr<const MeshData> drawn = r->GetDrawMesh(scale);
    r->GetDrawPose();
    r->GetBounds();
    EXPECT_EQ(scale, params.size);
    EXPECT_EQ(drawn.lock(), MeshPrimitives::Get("sphere", {Vector3(1.0f), 24, 0.1f}));
    // Held by the cache and by this call alone: the renderer keeps none of it.
    EXPECT_EQ(MeshPrimitives::Get("sphere", params).use_count(), 2);
    // Asked for, it is the mesh at its size.
    EXPECT_EQ(r->GetMesh()->bounds.extents, MeshPrimitives::Build("sphere", params).bounds.extents);
}

// Meshes given ahead to a copy that sleeps: those built already (by the level before) are taken by
// the renderers that will draw, not by those of switched-off objects, nor are new ones built (held
// from then on, a mesh of an object the level switches off as it wakes would stay for the whole
// level); a mesh that does not exist is reported by the draw, once, even when another unknown one
// is cached; a size set afterwards wins.
TEST_F(MeshRendererTest, MeshesGivenAheadToASleepingCopyAreOnlyThoseBuiltAndAnUnknownOneIsLeftToTheDraw) {
    const MeshParams wide{Vector3(2, 1, 1), 24, 0.1f}, unit{Vector3(1), 24, 0.1f};
    const MeshParams tall{Vector3(1, 3, 1), 24, 0.1f}, other{Vector3(5, 1, 1), 16, 0.1f};
    // Held by the level before: every box and cylinder is drawn with the unit one.
    const auto unitBox = MeshPrimitives::Get("box", unit),
               unitCylinder = MeshPrimitives::Get("cylinder", unit);
    const auto unknown = MeshPrimitives::Get("wobble", unit);

    GameObject* tpl = GameObject::CreateTemplate("Level");
    auto add = [&](const char* name, const char* mesh, const MeshParams& params, bool active) {
        GameObject* go = GameObject::CreateTemplate(name);
        go->GetTransform().SetParent(&tpl->GetTransform(), false);
        go->SetActive(active);
        go->AddComponent<MeshRenderer>()->SetMesh(mesh, params);
    };
    add("Box", "box", wide, true);
    add("Off", "cylinder", tall, false);
    add("New", "capsule", other, true);
    add("Blob", "blob", unit, true);
    GameObject* copy = InstantiateAhead(*tpl);
    auto* box = copy->GetTransform().Find("Box")->GetGameObject().GetComponent<MeshRenderer>();

    MeshRenderer::WarmMeshes(*copy);
    EXPECT_EQ(LogErrors(), 0) << "an unknown mesh is not reported ahead";
    EXPECT_EQ(unitBox.use_count(), 3)
        << "the box's renderer holds the mesh it draws (with the cache and this test)";
    EXPECT_EQ(unitCylinder.use_count(), 2) << "a switched-off object's renderer is left alone";
    EXPECT_EQ(MeshPrimitives::Find("capsule", other), nullptr) << "no mesh is built ahead";
    Vector3 scale;
    EXPECT_EQ(box->GetDrawMesh(scale), unitBox);
    EXPECT_EQ(scale, wide.size);
    EXPECT_FLOAT_EQ(box->GetMesh()->bounds.extents.x, 1.0f) << "the mesh at its size, when asked for";

    box->SetMesh("box", {Vector3(4, 1, 1), 24, 0.1f});
    EXPECT_FLOAT_EQ(box->GetMesh()->bounds.extents.x, 2.0f) << "the size set after the warm is drawn";

    AdoptCopy(*copy);
    auto* blob = copy->GetTransform().Find("Blob")->GetGameObject().GetComponent<MeshRenderer>();
    blob->GetMesh();
    blob->GetMesh();
    EXPECT_EQ(LogErrors(), 1);
    EXPECT_TRUE(LogHas("unknown mesh \"blob\""));
    DestroyImmediate(tpl);
}

}  // namespace
}  // namespace engine
