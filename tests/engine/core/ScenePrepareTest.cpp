// Scenes built ahead of their load: they sleep until the load takes them, and any other outcome
// (another scene, a failed build, a reset) leaves the game as a plain load would.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Names of the objects that have woken, in order. An empty list means that everything built so far
// is still asleep.
std::vector<std::string> g_Woken;

class Sleeper : public Behaviour {
    POLYPOD_COMPONENT(Sleeper)
public:
    void Awake() override { g_Woken.push_back(GetGameObject().GetName()); }
};

class ScenePrepareTest : public testing::EngineTest {
protected:
    // Puts "Start" in play so that each test has a scene to leave. LoadScene takes effect in the
    // next frame, hence the frame before the records are cleared.
    void SetUp() override {
        EngineTest::SetUp();
        g_Woken.clear();
        // Each scene is one root named after it; "Bad" does not build.
        SceneManager::SetBuilder([this](const std::string& name, std::vector<GameObject*>& roots) {
            // Noted before the check for "Bad", so a failed build counts too. It returns without a
            // root and leaves no entry in made.
            builds.push_back(name);
            if (name == "Bad")
                return false;
            // Made as a template so that the root does not wake while it is built; taking it into
            // play is up to the load.
            GameObject* root = GameObject::CreateTemplate("In" + name);
            root->AddComponent<Sleeper>();
            roots.push_back(root);
            made[name] = Ref<GameObject>(root);
            return true;
        });
        SceneManager::LoadScene("Start");
        Frames(1);
        builds.clear();
        g_Woken.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The builder captures this fixture, so it has to be taken out before the fixture is gone.
        SceneManager::SetBuilder({});
    }
    std::vector<std::string> builds;
    std::map<std::string, Ref<GameObject>> made;  // the last root built for each scene
};

TEST_F(ScenePrepareTest, APreparedSceneSleepsUntilItsLoadAndIsNotBuiltAgain) {
    SceneManager::PrepareScene("Next");
    EXPECT_EQ(builds, std::vector<std::string>{"Next"});
    EXPECT_TRUE(g_Woken.empty()) << "built ahead, nothing wakes";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Start");
    EXPECT_EQ(GameObject::Find("InNext"), nullptr) << "not in the playing scene yet";
    Frames(3);
    EXPECT_TRUE(g_Woken.empty());

    // Takes over the root already built: builds still holds a single "Next" after the frame, and
    // only now does InNext wake. The prepared scene is used up by this, so the second load below
    // builds again.
    SceneManager::LoadScene("Next");
    Frames(1);
    EXPECT_EQ(builds, std::vector<std::string>{"Next"});
    EXPECT_EQ(g_Woken, std::vector<std::string>{"InNext"});
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Next");
    EXPECT_NE(GameObject::Find("InNext"), nullptr);
    EXPECT_EQ(GameObject::Find("InStart"), nullptr);
    EXPECT_FALSE(SceneManager::IsScenePrepared("Next"));

    SceneManager::LoadScene("Next");  // once taken, a reload builds afresh
    Frames(1);
    EXPECT_EQ(builds, (std::vector<std::string>{"Next", "Next"}));
}

TEST_F(ScenePrepareTest, LoadingAnotherSceneFreesThePreparedOne) {
    SceneManager::PrepareScene("Next");
    ASSERT_TRUE(SceneManager::IsScenePrepared("Next"));
    // The prepared scene is not kept for a later load. Its root is gone after this frame, without
    // having woken.
    SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(builds, (std::vector<std::string>{"Next", "Other"}));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Other");
    EXPECT_EQ(g_Woken, std::vector<std::string>{"InOther"});
    EXPECT_FALSE(SceneManager::IsScenePrepared("Next"));
    EXPECT_FALSE(made["Next"]) << "freed, not left as a template";
}

TEST_F(ScenePrepareTest, AResetFreesAPreparedScene) {
    SceneManager::PrepareScene("Next");
    ASSERT_TRUE(made["Next"]);
    Engine::Reset();
    EXPECT_FALSE(made["Next"]);
    EXPECT_FALSE(SceneManager::IsScenePrepared("Next"));
}

TEST_F(ScenePrepareTest, ASceneThatFailsWhilePreparedFailsItsLoadOnce) {
    // The failure is remembered, not reported as a prepared scene would be used: the load that
    // follows fails without calling the builder again, and Start stays in play.
    SceneManager::PrepareScene("Bad");
    SceneManager::LoadScene("Bad");
    Frames(1);
    EXPECT_EQ(builds, std::vector<std::string>{"Bad"}) << "the failure is not built twice";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Start");
    EXPECT_NE(GameObject::Find("InStart"), nullptr) << "the playing scene stays";
    EXPECT_TRUE(LogHas("scene 'Bad' could not be loaded"));
}

}  // namespace
}  // namespace engine
