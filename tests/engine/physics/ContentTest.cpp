// Physics components built from content: the field names a prefab uses, and copies that still collide.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using ContentTest = testing::EngineTest;

TEST_F(ContentTest, PhysicsComponentsLoadFromAPrefab) {
    RegisterPhysicsComponents();
    const auto file = std::filesystem::path(POLYPOD_BINARY_DIR) / "test-physics-prefab.json";
    std::ofstream(file) << R"({"name": "Gate", "layer": 12, "components": [
        {"type": "BoxCollider", "Size": [4, 2, 1], "Center": [0, 1, 0], "IsTrigger": true}],
      "children": [
        {"name": "Rider", "layer": 9, "transform": {"position": [0, 0, -5]}, "components": [
          {"type": "CapsuleCollider", "Radius": 0.25, "Height": 3, "Direction": 2},
          {"type": "Rigidbody", "IsKinematic": true, "UseGravity": false, "Mass": 2, "Constraints": 112}]},
        {"name": "Boss", "components": [{"type": "RagdollPuppet", "Height": 2.5, "Mass": 80}]}]})";
    GameObject* prefab = LoadPrefabFile(file.string());
    std::filesystem::remove(file);
    ASSERT_NE(prefab, nullptr);
    GameObject* gate = Instantiate(*prefab);
    auto* box = gate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetIsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3(4, 2, 1));
    Transform* rider = gate->GetTransform().Find("Rider");
    auto* capsule = rider->GetGameObject().GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->GetDirection(), CapsuleCollider::Axis::Z);
    auto* rb = rider->GetGameObject().GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->GetIsKinematic());
    EXPECT_EQ(rb->GetConstraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(
        gate->GetTransform().Find("Boss")->GetGameObject().GetComponent<RagdollPuppet>()->GetHeight(), 2.5f);

    // The capsule lies along Z: a ray across it at z = -4 meets its side, one at z = -3.4 passes its end.
    auto along = Physics::Raycast(Vector3(5, 0, -4.0f), Vec3::Left(), 10.0f, 1 << 9);
    ASSERT_TRUE(along);
    EXPECT_NEAR(along->Point.x, 0.25f, 0.01f);  // convex casts are exact to a few mm
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 0, -3.4f), Vec3::Left(), 10.0f, 1 << 9));
    // The gate's trigger is lifted by its centre: a ray at y = 1.9 over the gate hits it.
    auto top = Physics::Raycast(Vector3(0, 5, 0), Vec3::Down(), 10.0f, 1 << 12);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->Point.y, 2.0f, 1e-3);
}

}  // namespace
}  // namespace engine
