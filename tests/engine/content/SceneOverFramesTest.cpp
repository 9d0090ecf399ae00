// A scene built over frames ahead of its prepare is the scene a build at the prepare would have
// made: the same objects, fields, order and instance ids, whatever the game made meanwhile.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "tests/support/ContentRoot.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Builds the Yard scene twice, once plainly and once started early over frames, and compares the
// text, ids and wake order the two leave. The fixture writes the scene and prefab files and starts
// in Other; its Visit then plays one such run and returns a Seen for the first test. The later
// tests drive SceneManager directly, for a prepared scene that is loaded or dropped and for a
// scene that can't be built. Awake calls reach the results through this global list, so it must be
// cleared before a run.
std::vector<std::string> g_Woken;

// Carries one reference to a Transform and one to its own type, so the scene files can point both
// into a prefab and across roots.
class Latch : public Behaviour {
    POLYPOD_COMPONENT(Latch)
public:
    Ref<Transform> Bolt;
    Ref<Latch> Twin;
    // The names given here are the keys the JSON uses; a renamed field would no longer match
    // "Bolt" or "Twin" in the files written by SetUp.
    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Bolt", Bolt);
        v("Twin", Twin);
    }
    void Awake() override { g_Woken.push_back(GetGameObject().GetName()); }
};

// Every object and component of the trees, pre-order, with its id counted from `from`.
void CollectIds(const GameObject& go, uint64_t from, std::vector<std::string>& out) {
    // Ids are taken relative to `from` because they keep rising from one run to the next. With
    // `from` at 100, an object Knob with id 107 becomes "Knob#7" in both runs.
    auto entry = [from](const std::string& name, const Object& o) {
        std::string text = name;
        text += '#';
        text += std::to_string(o.GetInstanceID() - from);
        return text;
    };
    out.push_back(entry(go.GetName(), go));
    for (const auto& c : go.GetAllComponents())
        out.push_back(entry(c->GetTypeName(), *c));
    // Children come after the components of their parent, in sibling order, so a changed order
    // shows up in the list even when the ids are right.
    for (const Transform* child : go.GetTransform().GetChildren())
        CollectIds(child->GetGameObject(), from, out);
}

// Holds text only, no pointers: the scene it describes has been replaced by the time Visit returns
// it.
struct Seen {
    std::string dump;
    std::vector<std::string> ids;  // the scene's, then the templates' it loaded, then one made after
    std::vector<std::string> woken;
    bool operator==(const Seen&) const = default;
};

class SceneOverFramesTest : public testing::EngineTest {
protected:
    fs::path root;

    void SetUp() override {
        // The base set-up comes first, and Latch is registered before a scene or prefab that names
        // it is loaded.
        EngineTest::SetUp();
        ComponentRegistry::Register<Latch>();
        InstallContent();
        root = testing::MakeContentRoot("overframes");
        // Nested prefabs, an override, references inside a prefab and across the scene's roots,
        // an inactive child, and more nodes than one slice takes.
        Write("Resources/Items/Door.json",
              R"({"name": "Door", "components": [{"type": "Latch", "Bolt": "Frame/Bolt"}],
            "children": [{"name": "Frame", "active": false, "children": [{"name": "Bolt"}]},
                         {"prefab": "Items/Knob"}]})");
        Write("Resources/Items/Knob.json", R"({"name": "Knob", "components": [{"type": "Latch"}]})");
        std::string many;
        // Gives the twelve posts as list items, with a comma before each but the first: {"name":
        // "Post0"}, {"name": "Post1"} and so on.
        for (int i = 0; i < 12; ++i) {
            many += i == 0 ? R"({"name": "Post)" : R"(, {"name": "Post)";
            many += std::to_string(i);
            many += R"("})";
        }
        // Fence and Shed both hold a Door, but only the one renamed Gate has its Frame switched
        // on, so an override leaking into the other copy would change the dump. Shed refers to
        // objects under Fence, which ties the two roots together.
        Write("Scenes/Yard.json", R"({"roots": [
            {"name": "Fence", "children": [)" +
                                      many + R"(, {"prefab": "Items/Door", "name": "Gate",
                "overrides": {"Frame": {"active": true}}}]},
            {"name": "Shed", "components": [{"type": "Latch", "Twin": "Fence/Gate", "Bolt": "Fence/Post3"}],
             "children": [{"prefab": "Items/Door"}]}]})");
        // The first root is sound and the second names a prefab that was not written, so the build
        // fails with part of the scene already made.
        Write("Scenes/Bad.json",
              R"([{"name": "Ok"}, {"name": "Broken", "children": [{"prefab": "Items/None"}]}])");
        Write("Scenes/Other.json", R"([{"name": "Elsewhere"}])");
        SceneManager::LoadScene("Other");
        Frames(1);
    }
    void TearDown() override {
        // The engine is torn down before the files it was reading are removed.
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        testing::WriteContent(root, relative, text);
    }

    // A game that makes an object every frame; Yard prepared after `frames` of it (unless
    // loadBeforePrepare), then loaded. With ahead, its build starts over frames at the first.
    Seen Visit(bool ahead, int frames, double msPerFrame, bool loadBeforePrepare) {
        // Both runs must start without templates; one left from the run before would keep its old
        // id and the relative ids would differ.
        Resources::UnloadAll();
        g_Woken.clear();
        // The marker's id is the zero point for every id this run reports.
        const uint64_t from = GameObject::Create("Marker")->GetInstanceID();
        if (ahead)
            SceneManager::PrepareSceneOverFrames("Yard", msPerFrame);
        // These objects take ids while an early build may be under way. The plain run makes the
        // same ones, so ids used up by the early build would shift them.
        for (int i = 0; i < frames; ++i) {
            GameObject::Create("Meanwhile");
            Frames(1);
        }
        // Without this call the load itself meets whatever the early build has done so far.
        if (!loadBeforePrepare)
            SceneManager::PrepareScene("Yard");
        SceneManager::LoadScene("Yard");
        Frames(1);
        Seen seen;
        // Must be read before Other is loaded below, since the roots belong to the scene that is
        // playing.
        for (const GameObject* r : SceneManager::GetActiveScene().roots) {
            seen.dump += DumpObject(*r);
            CollectIds(*r, from, seen.ids);
        }
        // The templates' ids tell whether loading them early changed the place they take in the
        // numbering.
        for (const char* tpl : {"Items/Door", "Items/Knob"})
            CollectIds(*Resources::Load(tpl), from, seen.ids);
        // One more object shows where the numbering stands afterwards: ids wasted or skipped by
        // the early build would move it.
        seen.ids.push_back(std::to_string(GameObject::Create("After")->GetInstanceID() - from));
        seen.woken = g_Woken;
        SceneManager::LoadScene("Other");
        Frames(1);
        return seen;
    }
};

TEST_F(SceneOverFramesTest, ASceneBuiltOverFramesIsTheSceneBuiltAtItsPrepare) {
    struct Case {
        const char* name;
        int frames;
        double msPerFrame;
        bool loadBeforePrepare;
    };
    // Yard has 22 nodes: Fence, 12 posts, the four of Gate, then Shed and the four of its Door. At
    // one node a frame, 4 frames leave most of it unbuilt, while 40 are more than enough.
    const Case cases[] = {
        {"a node a frame, finished by the prepare", 4, 0.0, false},
        {"a node a frame, all built before the prepare", 40, 0.0, false},
        {"a roomy share, built in the first slices", 40, 50.0, false},
        {"loaded half built, without a prepare", 4, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen plain = Visit(false, c.frames, c.msPerFrame, c.loadBeforePrepare);
        const Seen ahead = Visit(true, c.frames, c.msPerFrame, c.loadBeforePrepare);
        // Two empty results would compare equal, so the lists must first be shown to hold a real
        // scene.
        ASSERT_GT(plain.ids.size(), 30u);
        EXPECT_EQ(ahead.dump, plain.dump);
        EXPECT_EQ(ahead.ids, plain.ids);
        EXPECT_EQ(ahead.woken, plain.woken);
        EXPECT_EQ(LogErrors(), 0);
    }
}

// The work for a scene waiting prepared runs in the frames after its build; the scene let go
// unloaded takes with it its objects, the templates first loaded for it and what the work made.
TEST_F(SceneOverFramesTest, APreparedSceneLetGoLeavesNothingAndAWorkTakenByItsLoadKeepsWhatItMade) {
    // Shared by the callbacks and the test, so it is held by shared_ptr and stays valid for as
    // long as a copy of a callback exists. The roots are kept as Ref, which tests false once its
    // object is gone.
    struct Calls {
        int withRoots = 0;
        int lettingGo = 0;
        std::vector<Ref<GameObject>> roots;
    };
    for (bool loadIt : {false, true}) {
        SCOPED_TRACE(loadIt ? "loaded" : "let go");
        Resources::UnloadAll();
        auto calls = std::make_shared<Calls>();
        // The outer function makes the work and the inner one is the work, called once per slice.
        // A call with no roots means the scene is being let go; otherwise the return value says
        // whether the work is finished, here true on the third call.
        SceneManager::SetPrepareWork(
            "Yard",
            [calls]() -> PrepareWork {
                return [calls](const std::vector<GameObject*>& roots, SceneBuild::Clock::time_point) {
                    if (roots.empty()) {
                        ++calls->lettingGo;
                        return true;
                    }
                    calls->roots.assign(roots.begin(), roots.end());
                    return ++calls->withRoots == 3;  // three slices
                };
            },
            1.0);
        SceneManager::PrepareSceneOverFrames("Yard", 50.0);
        Frames(1);
        EXPECT_TRUE(SceneManager::IsScenePreparing("Yard"));
        EXPECT_FALSE(SceneManager::IsScenePrepared("Yard")) << "not before its PrepareScene";
        EXPECT_EQ(calls->withRoots, 0) << "the frame that asked for it builds nothing";
        // Room for the build and the three slices, with frames to spare that would expose a fourth
        // call after the work reported it was done.
        Frames(8);
        EXPECT_EQ(calls->withRoots, 3) << "after the build, until the work says it is done";
        ASSERT_EQ(calls->roots.size(), 2u);
        EXPECT_TRUE(Resources::IsLoaded("Items/Door"));
        // Loading Yard takes over the prepared scene, while loading Other drops it; the checks
        // below turn on that one difference.
        SceneManager::LoadScene(loadIt ? "Yard" : "Other");
        Frames(1);
        EXPECT_EQ(calls->lettingGo, loadIt ? 0 : 1);
        EXPECT_EQ(bool(calls->roots[0]) && bool(calls->roots[1]), loadIt);
        EXPECT_EQ(Resources::IsLoaded("Items/Door"), loadIt) << "loaded again where next needed";
        EXPECT_FALSE(SceneManager::IsScenePreparing("Yard"));
        EXPECT_EQ(LogErrors(), 0);
        // Removes this round's work so that it does not run for a later Yard.
        SceneManager::SetPrepareWork("Yard", {}, 0);
        SceneManager::LoadScene("Other");
        Frames(1);
    }
}

TEST_F(SceneOverFramesTest, ASceneThatFailsOverFramesFailsItsLoadAsAPlainBuildDoes) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "over frames" : "plain");
        // The count of errors below must cover this round alone.
        Log::ClearCaptured();
        if (ahead) {
            SceneManager::PrepareSceneOverFrames("Bad", 0.0);
            // Bad has three nodes, so at one a frame the early build has reached the missing
            // prefab before the load is asked for.
            Frames(6);
        }
        SceneManager::LoadScene("Bad");
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Other");
        EXPECT_NE(GameObject::Find("Elsewhere"), nullptr) << "the playing scene stays";
        EXPECT_EQ(GameObject::Find("Ok"), nullptr) << "nothing of the broken scene is left";
        EXPECT_TRUE(LogHas("Bad.json: roots[1].children[0].prefab: no resource at 'Items/None'"));
        EXPECT_TRUE(LogHas("scene 'Bad' could not be loaded"));
        // One error names the bad place in the file and one the scene. A failure reported by the
        // early build and again by the load would make it more.
        EXPECT_EQ(LogErrors(), 2);
    }
}

}  // namespace
}  // namespace engine
