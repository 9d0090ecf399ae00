/*
 * Checks that a timed particle effect goes back to its pool by itself and that the pool hands the
 * same copy out again. The fixture writes a small effect template to a temporary content folder,
 * and the test spawns it by name through VFX and steps frames across its half-second life.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/ParticleDestroySelf.h"
#include "game/ui/VFX.h"
#include "game/ui/VFXPool.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class ParticleDestroySelfTest : public engine::testing::EngineTest {
protected:
    // Component types are registered before the template is loaded, because its JSON names them as
    // text. The content path is set before the VFX object exists, so the pool finds the folder
    // ready.
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallContent();
        engine::RegisterRenderComponents();
        RegisterGameUiComponents();
        engine::ComponentRegistry::Register<VFXPool>();
        engine::ComponentRegistry::Register<VFX>();
        // The process id keeps test runs at the same time apart; the removal below clears what an
        // earlier run with the same id left.
        m_Content = fs::temp_directory_path() / ("polypod-pds-" + std::to_string(::getpid()));
        fs::remove_all(m_Content);
        fs::create_directories(m_Content / "Resources/Effects");
        // The effect's particles sit on a child, as in the shipped effects.
        std::ofstream(m_Content / "Resources/Effects/Puff.json")
            << R"({"name": "Puff", "components": [{"type": "ParticleDestroySelf", "Time": 0.5}],)"
            << R"( "children": [{"name": "Particles", "components": [{"type": "ParticleEffect"}]}]})";
        engine::Application::SetContentPath(m_Content.string());
        engine::GameObject::Create("VFX")->AddComponent<VFX>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(m_Content);
    }
    fs::path m_Content;
};

TEST_F(ParticleDestroySelfTest, ReturnsToThePoolAfterItsTimeOnEverySpawn) {
    auto* holder = engine::GameObject::Create("Holder");
    for (int spawn = 0; spawn < 2; ++spawn) {
        engine::Transform* effect = VFX::GetResources("Puff", &holder->GetTransform());
        ASSERT_NE(effect, nullptr);
        auto* self = effect->GetGameObject().GetComponent<ParticleDestroySelf>();
        ASSERT_NE(self, nullptr);
        EXPECT_TRUE(self->particle);  // found on the child
        // 27 frames are 0.45 s, short of the 0.5 s life, and five more make 0.53 s. The second
        // round proves that the timer starts afresh on a reused copy.
        Frames(27);
        EXPECT_TRUE(effect->GetGameObject().IsActiveSelf());
        Frames(5);
        EXPECT_FALSE(effect->GetGameObject().IsActiveSelf());
        EXPECT_EQ(effect->GetParent(), VFX::Tra.Get());
        EXPECT_EQ(VFX::pool->GetFreeCount("Puff"), 1);
    }
    EXPECT_EQ(VFX::pool->GetCreatedCount("Puff"), 1);  // the second spawn reused the first copy
}

}  // namespace
}  // namespace game
