// The scene a load replaces: gone for the game in the frame of the load, its memory freed over
// the frames after it, in the order a plain destroy frees it, and never leaked.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Names in the order the components are destructed. These three globals outlive a single test, so
// SetUp clears them.
std::vector<std::string> g_Freed;
int g_Destroyed = 0;
int g_Updates = 0;

class Tracked : public Behaviour {
    POLYPOD_COMPONENT(Tracked)
public:
    // Reads the name through the owning GameObject, so that object must still be intact while its
    // components are destructed.
    ~Tracked() override { g_Freed.push_back(GetGameObject().GetName()); }
    void Update() override { ++g_Updates; }
    void OnDestroy() override { ++g_Destroyed; }
};

// root "Big" with kBranches children of kLeaves children each, every object tracked.
constexpr int kBranches = 30;
constexpr int kLeaves = 40;
// The root, plus 30 branches that each bring themselves and 40 leaves: 1 + 30 * 41 = 1231.
constexpr int kObjects = 1 + kBranches * (1 + kLeaves);

// Each object gets its parent before the next one is made, so siblings stand in index order. Names
// are unique: leaf 7 of branch 3 is "b3l7".
GameObject* MakeTree(GameObject* (*make)(std::string)) {
    GameObject* root = make("Big");
    root->AddComponent<Tracked>();
    for (int b = 0; b < kBranches; ++b) {
        const std::string branchName = std::string("b").append(std::to_string(b));
        GameObject* branch = make(branchName);
        branch->AddComponent<Tracked>();
        branch->GetTransform().SetParent(&root->GetTransform(), false);
        for (int l = 0; l < kLeaves; ++l) {
            GameObject* leaf = make(std::string(branchName).append("l").append(std::to_string(l)));
            leaf->AddComponent<Tracked>();
            leaf->GetTransform().SetParent(&branch->GetTransform(), false);
        }
    }
    return root;
}

GameObject* MakeTemplate(std::string name) {
    return GameObject::CreateTemplate(std::move(name));
}

class SceneTeardownTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetBuilder([](const std::string& name, std::vector<GameObject*>& roots) {
            if (name == "Big")
                roots.push_back(MakeTree(MakeTemplate));
            else
                roots.push_back(GameObject::CreateTemplate(std::string("In").append(name)));
            return true;
        });
        // The builder has to be set before this load. Two frames let the tree come up, and the
        // counters are cleared after them so that its first updates do not count.
        SceneManager::LoadScene("Big");
        Frames(2);
        g_Freed.clear();
        g_Destroyed = 0;
        g_Updates = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The builder is static state, so it is emptied here rather than left for the next
        // fixture.
        SceneManager::SetBuilder({});
    }
};

TEST_F(SceneTeardownTest, TheReplacedSceneIsGoneAtTheLoadAndFreedOverTheNextFrames) {
    Ref<GameObject> leaf(GameObject::Find("Big/b3/b3l7"));
    ASSERT_TRUE(leaf);
    Ref<Tracked> tracked(leaf->GetComponent<Tracked>());
    SceneManager::LoadScene("Small");
    Frames(1);

    EXPECT_EQ(g_Destroyed, kObjects) << "every OnDestroy runs in the frame of the load";
    EXPECT_FALSE(leaf) << "a Ref into the old scene is dead at once";
    EXPECT_FALSE(tracked);
    EXPECT_EQ(GameObject::Find("Big"), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Tracked>().empty());
    // LoadScene was called between two frames, so zero means the swap comes before the old tree's
    // updates in that frame.
    EXPECT_EQ(g_Updates, 0) << "nothing of the old scene runs after the load";
    EXPECT_GT(g_Freed.size(), 0u);
    EXPECT_LT(g_Freed.size(), static_cast<size_t>(kObjects)) << "the freeing is spread";

    // 1231 / 100 is 12 more frames, so 13 in all must be enough.
    Frames(int(kObjects / 100));
    EXPECT_EQ(g_Freed.size(), static_cast<size_t>(kObjects));
    EXPECT_EQ(g_Updates, 0);
    EXPECT_NE(GameObject::Find("InSmall"), nullptr);
}

TEST_F(SceneTeardownTest, ObjectsAreFreedInTheOrderOfAPlainDestroy) {
    // The twin stands apart from the loaded tree, so destroying it fills g_Freed with the order of
    // one whole tree while the scene's own tree stays alive.
    GameObject* twin = MakeTree(MakeTemplate);
    DestroyImmediate(twin);
    const std::vector<std::string> plain = g_Freed;
    ASSERT_EQ(plain.size(), static_cast<size_t>(kObjects));
    g_Freed.clear();

    SceneManager::LoadScene("Small");
    // Twelve frames with the load's own included, so the freeing must average more than 102
    // objects a frame.
    Frames(int(kObjects / 100));
    EXPECT_EQ(g_Freed, plain) << "children before their parent, the last child first";
}

TEST_F(SceneTeardownTest, AResetHalfwayThroughFreesTheRest) {
    SceneManager::LoadScene("Small");
    Frames(1);
    ASSERT_LT(g_Freed.size(), static_cast<size_t>(kObjects));
    Engine::Reset();
    // An exact count: a name too few would be a leak, one too many a second free. "InSmall"
    // carries no Tracked and adds nothing.
    EXPECT_EQ(g_Freed.size(), static_cast<size_t>(kObjects));
}

}  // namespace
}  // namespace engine
