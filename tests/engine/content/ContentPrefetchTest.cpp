#include "engine/content/ContentPrefetch.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "tests/support/ContentRoot.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ContentRootTest : public testing::EngineTest {
protected:
    fs::path root;

    void SetUp() override {
        EngineTest::SetUp();
        InstallContent();
        root = testing::MakeContentRoot("prefetch");
        WriteYard();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        testing::WriteContent(root, relative, text);
    }
    void WriteYard() {
        Write("Scenes/Yard.json", R"([{"name": "Fence", "children": [{"prefab": "Items/Gate"}]}])");
        Write("Resources/Items/Gate.json", R"({"name": "Gate", "children": [{"name": "Hinge"}]})");
    }
    // The scene's objects as text; empty when it does not build.
    static std::string BuildYard() {
        std::vector<GameObject*> roots;
        std::string dump;
        if (BuildScene("Yard", roots)) {
            for (GameObject* r : roots)
                dump += DumpObject(*r);
        }
        for (GameObject* r : roots)
            DestroyImmediate(r);
        return dump;
    }
    // Replaces the yard's files with ones whose names show they were read after the parse ahead.
    void RewriteYard() {
        Write("Scenes/Yard.json", R"([{"name": "Wall", "children": [{"prefab": "Items/Gate"}]}])");
        Write("Resources/Items/Gate.json", R"({"name": "Gate", "children": [{"name": "Latch"}]})");
    }
};

class ContentPrefetchTest : public ContentRootTest {
protected:
    void SetUp() override {
        if (!ContentPrefetch::HasWorker())
            GTEST_SKIP() << "no content worker on a single core";
        ContentRootTest::SetUp();
    }
    void TearDown() override {
        if (ContentPrefetch::HasWorker())
            ContentRootTest::TearDown();
    }
};

// What is parsed ahead on the worker or on the calling thread (the latter works without a worker).
using ParseAheadTest = ContentRootTest;

// What the worker cannot read or parse is left to the loader, which logs it as it always did.
TEST_F(ContentPrefetchTest, AFileTheWorkerCannotParseGetsTheLoadersOwnMessage) {
    Write("Resources/Items/Broken.json", R"({"name": "Broken", )");
    const char* paths[] = {"Items/Broken", "Items/Missing"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Log::ClearCaptured();
        EXPECT_EQ(Resources::Load(path), nullptr);
        const std::vector<LogEntry> unprefetched = Log::GetCaptured();
        ASSERT_FALSE(unprefetched.empty());

        Log::ClearCaptured();
        ContentPrefetch::RequestResources({path});
        ContentPrefetch::WaitForQueued();
        EXPECT_EQ(Resources::Load(path), nullptr);
        ASSERT_EQ(Log::GetCaptured().size(), unprefetched.size());
        for (size_t i = 0; i < unprefetched.size(); ++i)
            EXPECT_EQ(Log::GetCaptured()[i].text, unprefetched[i].text);
    }
}

// Loads while the worker is busy with a long queue (some files taken before it reaches them,
// one perhaps while it parses it) build what they would have built without it.
TEST_F(ContentPrefetchTest, LoadsWhileTheWorkerIsBusyBuildWhatTheFilesSay) {
    std::vector<std::string> paths;
    for (int i = 0; i < 100; ++i) {
        paths.push_back("Filler/F" + std::to_string(i));
        Write("Resources/" + paths.back() + ".json",
              R"({"name": "F)" + std::to_string(i) + R"(", "children": [{"name": "Leaf"}]})");
    }
    std::vector<std::string> expected;
    for (const std::string& path : paths)
        expected.push_back(DumpObject(*Resources::Load(path)));
    Resources::UnloadAll();

    ContentPrefetch::RequestResources(paths);
    for (size_t i = paths.size(); i-- > 0;) {  // from the back: ahead of the worker at first
        GameObject* tpl = Resources::Load(paths[i]);
        ASSERT_NE(tpl, nullptr);
        EXPECT_EQ(DumpObject(*tpl), expected[i]);
    }
    ContentPrefetch::WaitForQueued();
    EXPECT_EQ(LogErrors(), 0);
}

// The files are rewritten once the worker is done or the parse made now: what was built from that
// parse still shows the old names. A prefab whose template is loaded is not parsed again now (its
// text would wait unused): loaded anew after the build, it shows the rewritten file.
TEST_F(ParseAheadTest, TheLoaderBuildsWhatWasParsedAheadAndOnlyThat) {
    enum class Ahead { Worker, Now };
    enum class Drop { Nothing, TheScene, All };
    struct Case {
        const char* name;
        Ahead ahead;
        bool withPrefabs;
        bool prefabLoaded;  // its template loaded before the parse
        Drop drop;
        bool sceneAhead;  // built from the parse ahead
        bool prefabAhead;
    };
    const Case cases[] = {
        {"worker: scene and the prefab it names", Ahead::Worker, true, false, Drop::Nothing, true, true},
        {"worker: the scene alone", Ahead::Worker, false, false, Drop::Nothing, true, false},
        {"worker: the scene forgotten", Ahead::Worker, true, false, Drop::TheScene, false, true},
        {"worker: discarded", Ahead::Worker, true, false, Drop::All, false, false},
        // Where there is a worker, what it parsed is taken from it.
        {"now: scene and the prefab it names", Ahead::Now, true, false, Drop::Nothing, true, true},
        {"now: the scene alone", Ahead::Now, false, false, Drop::Nothing, true, false},
        {"now: the prefab's template already loaded", Ahead::Now, true, true, Drop::Nothing, true, false},
        {"now: the scene forgotten", Ahead::Now, true, false, Drop::TheScene, false, true},
        {"now: discarded", Ahead::Now, true, false, Drop::All, false, false},
    };
    for (const Case& c : cases) {
        if (c.ahead == Ahead::Worker && !ContentPrefetch::HasWorker())
            continue;  // no worker on a single core
        SCOPED_TRACE(c.name);
        WriteYard();
        Resources::UnloadAll();
        if (c.prefabLoaded) {
            ASSERT_NE(Resources::Load("Items/Gate"), nullptr);
        } else {
            // (A worker asked for the prefabs of a loaded template keeps its parse of them: that
            // is the caller's to avoid.)
            ContentPrefetch::RequestScenes({"Yard"}, c.withPrefabs);
            ContentPrefetch::WaitForQueued();
        }
        if (c.ahead == Ahead::Now)
            ContentPrefetch::ParseScenesNow({"Yard"}, c.withPrefabs);
        if (c.drop == Drop::TheScene)
            ContentPrefetch::ForgetScenes({"Yard"});
        else if (c.drop == Drop::All)
            ContentPrefetch::Discard();
        RewriteYard();
        const std::string built = BuildYard();
        EXPECT_EQ(built.find("Fence") != std::string::npos, c.sceneAhead) << built;
        EXPECT_EQ(built.find("Wall") != std::string::npos, !c.sceneAhead) << built;
        const bool oldGate = c.prefabAhead || c.prefabLoaded;
        EXPECT_EQ(built.find("Hinge") != std::string::npos, oldGate) << built;
        EXPECT_EQ(built.find("Latch") != std::string::npos, !oldGate) << built;
        EXPECT_NE(BuildYard().find("Wall"), std::string::npos) << "taken once: the next build reads the file";
        Resources::Unload("Items/Gate");
        GameObject* gate = Resources::Load("Items/Gate");
        ASSERT_NE(gate, nullptr);
        EXPECT_NE(DumpObject(*gate).find("Latch"), std::string::npos) << "nothing parsed is left over";
        ContentPrefetch::Discard();
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ParseAheadTest, AResourceParsedNowIsBuiltFromThatParseWithThePrefabsItNames) {
    Write("Resources/Map/Field.json", R"({"name": "Field", "children": [{"prefab": "Items/Gate"}]})");
    ContentPrefetch::ParseResourcesNow({"Map/Field"}, true);
    Write("Resources/Map/Field.json", R"({"name": "Meadow", "children": [{"prefab": "Items/Gate"}]})");
    RewriteYard();
    GameObject* field = Resources::Load("Map/Field");
    ASSERT_NE(field, nullptr);
    const std::string built = DumpObject(*field);
    EXPECT_NE(built.find("Field"), std::string::npos) << built;
    EXPECT_NE(built.find("Hinge"), std::string::npos) << built;
    EXPECT_EQ(LogErrors(), 0);
}

// A scene or prefab that cannot be read or parsed is left to the loader, which logs it as it
// always did; the parse now logs nothing.
TEST_F(ParseAheadTest, AFileThatCannotBeParsedGetsTheLoadersOwnMessage) {
    Write("Scenes/Broken.json", R"([{"name": "Broken", )");
    Write("Scenes/BadPrefab.json", R"([{"name": "Yard", "children": [{"prefab": "Items/Bad"}]}])");
    Write("Resources/Items/Bad.json", R"({"name": )");
    const char* scenes[] = {"Broken", "Missing", "BadPrefab"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        std::vector<GameObject*> roots;
        Log::ClearCaptured();
        EXPECT_FALSE(BuildScene(scene, roots));
        const std::vector<LogEntry> direct = Log::GetCaptured();
        ASSERT_FALSE(direct.empty());

        Log::ClearCaptured();
        ContentPrefetch::ParseScenesNow({scene}, true);
        EXPECT_TRUE(Log::GetCaptured().empty());
        EXPECT_FALSE(BuildScene(scene, roots));
        ASSERT_EQ(Log::GetCaptured().size(), direct.size());
        for (size_t i = 0; i < direct.size(); ++i)
            EXPECT_EQ(Log::GetCaptured()[i].text, direct[i].text);
        ContentPrefetch::Discard();
    }
}

}  // namespace
}  // namespace engine
