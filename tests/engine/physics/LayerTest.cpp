// Layer names and the collision matrix from the physics settings, including broken settings files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Checks that layer names and ignored layer pairs reach both the Physics lookups and the trigger
// events themselves. AvatarMeetsGround is the shared probe: it overlaps an object on layer 9 with
// a trigger on layer 12 and returns the enters counted on the trigger, 1 if the layers collide and
// 0 if the pair is ignored. The pair must be configured before the probe runs, because the overlap
// exists from its first frame.
struct EnterCounter final : Behaviour {
    POLYPOD_COMPONENT(EnterCounter)
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

class LayerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
    }
    // A trigger on layer 12 and a kinematic box on layer 9 overlapping it; the trigger's enter count.
    static int AvatarMeetsGround() {
        // Neither object is given a position, so the two boxes coincide from the start.
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(12);
        ground->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* counter = ground->AddComponent<EnterCounter>();
        GameObject* avatar = GameObject::Create("Avatar");
        avatar->SetLayer(9);
        avatar->AddComponent<BoxCollider>();
        // One side needs a Rigidbody, since two bare colliders produce no trigger events.
        avatar->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Frames(3);
        return counter->enters;
    }
};

TEST_F(LayerTest, TheGameSettingsNameTheLayersAndLetEverythingCollide) {
    EXPECT_EQ(Physics::NameToLayer("Ground"), 12);
    EXPECT_EQ(Physics::NameToLayer("Avatar"), 9);
    EXPECT_EQ(Physics::LayerToName(11), "People");
    EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 12));
    EXPECT_EQ(AvatarMeetsGround(), 1);
}

TEST_F(LayerTest, SettingsFilesDecideTheMatrixAndBadOnesFallBackToAllColliding) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no file at all
        bool ignored;
        // Text that the log must contain, or nullptr if the case must log no error.
        const char* logged;
    };
    const Case cases[] = {
        {"no file", nullptr, false, nullptr},
        {"ignored by name",
         R"({"layers": {"9": "Avatar", "12": "Ground"}, "ignoredPairs": [["Avatar", "Ground"]]})", true,
         nullptr},
        {"ignored by number", R"({"ignoredPairs": [[12, 9]]})", true, nullptr},
        {"broken json", R"({"layers": {"9": )", false, "cannot read the physics settings"},
        {"unknown layer in a pair", R"({"ignoredPairs": [["Avatar", 40]]})", false, "names no two layers"},
    };
    const std::filesystem::path root = std::filesystem::path(POLYPOD_BINARY_DIR) / "test-physics-settings";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe leaves its objects behind, and an avatar surviving from the previous case
        // would add a second enter to the new trigger.
        Engine::Reset();
        Log::ClearCaptured();
        // Clears the previous settings file, which the case without a file would otherwise pick
        // up.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Settings");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the content path points to it.
        if (c.json != nullptr)
            std::ofstream(root / "Settings" / "Physics.json") << c.json;
        Application::SetContentPath(root.string());
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 12), c.ignored);
        EXPECT_EQ(AvatarMeetsGround(), c.ignored ? 0 : 1);
        if (c.logged != nullptr) {
            EXPECT_TRUE(LogHas(c.logged));
        } else {
            EXPECT_EQ(LogErrors(), 0);
        }
    }
    std::filesystem::remove_all(root);
}

TEST_F(LayerTest, IgnoringAPairAtRunTimeEndsItsEvents) {
    Physics::IgnoreLayerCollision(9, 12);
    // Reads the pair in the opposite order to show that the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 9));
    EXPECT_EQ(AvatarMeetsGround(), 0);
}

}  // namespace
}  // namespace engine
