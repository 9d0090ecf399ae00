// The level controller: which map a level plays, what the SDK hears at the start, the delayed
// start, the rivals' tips, the skin preview and the development keys.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/boot/BootComponents.h"
#include "game/data/Const.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/CameraControl.h"
#include "game/runner/Door.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/MonsterBody.h"
#include "game/runner/RivalMonster.h"
#include "game/runner/TriggerItem.h"
#include "game/ui/EffectsPoolService.h"
#include "game/ui/VFXPool.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

class Rival : public engine::Behaviour, public RivalMonster {
    POLYPOD_COMPONENT(Rival)
public:
    void StartRun() override { ++Runs; }
    void RefreshTipColor(int num) override { Tips.push_back(num); }
    int Runs = 0;
    std::vector<int> Tips;
};

class GameContralTest : public RunnerTest {
protected:
    /// Loads the runner scene of the saved level and waits for the delayed start.
    GameContral* Boot(int level) {
        LoadData();
        DataContral::playerData->Level = level;
        engine::SceneManager::LoadScene(DataContral::Player->GetSceneName());
        Frames(1);
        if (!GameContral::Inst)
            return nullptr;
        FramesUntil([] { return GameContral::Inst->IsReady; }, 2.0f);
        return GameContral::Inst.Get();
    }

    // A content root like the shipped one with one map replaced (or removed), all else linked.
    static std::string ContentWithMap(const std::string& root, int mapNum, const char* text) {
        namespace fs = std::filesystem;
        const fs::path shipped = ContentDir();
        fs::remove_all(root);
        fs::create_directories(fs::path(root) / "Resources" / "Map");
        for (const auto& e : fs::directory_iterator(shipped)) {
            if (e.path().filename() != "Resources")
                fs::create_symlink(fs::absolute(e.path()), fs::path(root) / e.path().filename());
        }
        for (const auto& e : fs::directory_iterator(shipped / "Resources")) {
            if (e.path().filename() != "Map")
                fs::create_symlink(fs::canonical(e.path()),
                                   fs::path(root) / "Resources" / e.path().filename());
        }
        std::string broken = "L";  // appended: gcc 12 misreports "L" + std::string (-Wrestrict)
        broken += std::to_string(mapNum);
        broken += ".json";
        for (const auto& e : fs::directory_iterator(shipped / "Resources" / "Map")) {
            if (e.path().filename() != broken)
                fs::create_symlink(fs::canonical(e.path()),
                                   fs::path(root) / "Resources" / "Map" / e.path().filename());
        }
        if (text != nullptr)
            std::ofstream(fs::path(root) / "Resources" / "Map" / broken) << text;
        return root;
    }
};

// A missing or broken map is reported once and the next map that loads is played: the level can
// be steered and started, and nothing is logged frame after frame.
TEST_F(GameContralTest, BrokenMapIsReportedOnceAndTheNextMapIsPlayed) {
    struct Case {
        const char* what;
        int level;
        const char* text;  // null: the file is missing
        const char* fallback;
    } cases[] = {
        {"missing", 6, nullptr, "Map/L8"},
        {"truncated", 0, R"({"name": "L1", "children": [{"name": "Tra)", "Map/L2"},
        {"unknown component", 0, R"({"name": "L1", "components": [{"type": "NoSuchPart"}]})", "Map/L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = ContentWithMap(
            ::testing::TempDir() + "/polypod-maps-" + std::to_string(getpid()), c.level + 1, c.text);
        engine::Application::SetContentPath(root);
        engine::Log::ClearCaptured();
        GameContral* gc = Boot(c.level);
        ASSERT_NE(gc, nullptr);
        EXPECT_TRUE(gc->IsReady);
        ASSERT_TRUE(gc->Map);
        EXPECT_TRUE(LogHas(std::string("playing ") + c.fallback + " instead"));
        const int errors = LogErrors();
        EXPECT_LE(errors, 2);  // the loader's line and the fallback's

        // Start as the start button does and steer for two seconds: the monster runs and moves
        // sideways, and no error line comes back.
        InputManager::Instance()->IsReady = true;
        gc->StartPlay();
        const engine::Vector3 start = gc->player->GetTransform().GetPosition();
        engine::InputFeed::PointerDown({270, 300});
        Frames(2);
        for (int i = 0; i < 120; ++i) {
            engine::InputFeed::PointerMove({270.0f + static_cast<float>(i % 40), 300});
            Frames(1);
        }
        engine::InputFeed::PointerUp({270, 300});
        const engine::Vector3 end = gc->player->GetTransform().GetPosition();
        EXPECT_GT(end.z - start.z, 1.0f);
        EXPECT_NE(end.x, start.x);
        EXPECT_EQ(LogErrors(), errors);
        EXPECT_NE(gc->player->m_MaxXPosition, 0.0f);

        engine::Application::SetContentPath(ContentDir());
        engine::Resources::UnloadAll();
        DataContral::ResetForTests();
        std::filesystem::remove_all(root);
    }
}

TEST_F(GameContralTest, AfterMap30TheLevelsGoRoundTheHardestFifteenEachRoundHarder) {
    struct Case {
        int level, map;
        float scale;
    } cases[] = {{0, 1, 1.0f},   {1, 2, 1.0f},   {29, 30, 1.0f},  {30, 16, 1.2f},
                 {31, 17, 1.2f}, {44, 30, 1.2f}, {45, 16, 1.4f},  {59, 30, 1.4f},
                 {60, 16, 1.6f}, {74, 30, 1.6f}, {105, 16, 2.0f}, {1000, 26, 2.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameContral::GetMapNum(c.level), c.map) << c.level;
        EXPECT_FLOAT_EQ(GameContral::GetMapScale(c.level), c.scale) << c.level;
    }
}

// Level 60 plays map 16 on its third round: rivals and amounts at 1.6 times the map's own, a rival
// never beyond what its foot points carry, and the gate labels say the new amounts.
TEST_F(GameContralTest, Level60PlaysMap16WithItsRivalsAndAmountsScaled) {
    engine::GameObject* tpl = engine::Resources::Load("Map/L16");
    ASSERT_NE(tpl, nullptr);
    std::vector<int> rivals;
    std::vector<float> amounts;
    for (AIPlayer* rival : tpl->GetComponentsInChildren<AIPlayer>(true))
        rivals.push_back(rival->InitNum);
    for (TriggerItem* item : tpl->GetComponentsInChildren<TriggerItem>(true))
        amounts.push_back(item->Value);

    GameContral* gc = Boot(60);
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->Map);
    engine::GameObject& map = gc->Map->GetGameObject();
    const std::vector<AIPlayer*> live = map.GetComponentsInChildren<AIPlayer>(true);
    ASSERT_EQ(live.size(), rivals.size());
    ASSERT_FALSE(live.empty());
    for (size_t i = 0; i < live.size(); ++i) {
        const int carried = static_cast<int>(live[i]->Points.size()) - Const::DefaultTentacleNum;
        EXPECT_EQ(live[i]->InitNum, std::min(static_cast<int>(rivals[i] * 1.6f), carried)) << i;
        EXPECT_EQ(static_cast<int>(live[i]->Tentacles.size()), live[i]->InitNum + Const::DefaultTentacleNum);
    }
    const std::vector<TriggerItem*> items = map.GetComponentsInChildren<TriggerItem>(true);
    ASSERT_EQ(items.size(), amounts.size());
    int scaled = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool counts = items[i]->ItemType == TriggerType::Num || items[i]->ItemType == TriggerType::Trap;
        const float want = counts ? std::trunc(amounts[i] * 1.6f) : amounts[i];
        EXPECT_FLOAT_EQ(items[i]->Value, want) << items[i]->GetGameObject().GetName();
        scaled += want != amounts[i] ? 1 : 0;
        if (auto* door = dynamic_cast<Door*>(items[i])) {
            engine::Transform* label = door->GetTransform().Find("Num");
            ASSERT_NE(label, nullptr);
            auto* text = label->GetGameObject().GetComponent<engine::TextMesh>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText().front(), want > 0.0f ? '+' : '-');
            EXPECT_EQ(std::abs(std::stof(text->GetText().substr(1))), std::abs(want));
        }
    }
    EXPECT_GT(scaled, 0);  // the comparison above saw amounts at all
}

TEST_F(GameContralTest, StartUpLoadsTheMapThenOpensThePanelHalfASecondLater) {
    int panels = 0;
    Services->OnOpenMainPanel = [&] { ++panels; };
    LoadData();
    DataContral::playerData->Level = 2;
    engine::SceneManager::LoadScene("S1");
    Frames(2);
    ASSERT_TRUE(GameContral::Inst);
    GameContral* gc = GameContral::Inst.Get();
    ASSERT_TRUE(gc->Map);
    EXPECT_EQ(gc->Map->GetGameObject().GetName(), "L3");
    EXPECT_FALSE(gc->UISkinShow->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(gc->player->IsInit);
    EXPECT_FALSE(gc->IsReady);
    EXPECT_EQ(panels, 0);
    ASSERT_TRUE(CameraControl::Inst);
    EXPECT_FALSE(CameraControl::Inst->IsInitialized());
    Frames(25);
    EXPECT_EQ(panels, 0);
    Frames(10);
    EXPECT_TRUE(gc->IsReady);
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(CameraControl::Inst->IsInitialized());
    EXPECT_FALSE(InputManager::Instance()->IsReady) << "input waits for the start button";
}

// The transition builds the next level while it waits. Whatever the frame lengths, the level that
// opens is the one the saved level names, with its map, half a second on, and no map stays read.
TEST_F(GameContralTest, TheTransitionOpensTheSavedLevelWithItsMapAtAnyFrameRate) {
    struct Case {
        const char* what;
        std::vector<float> frames;  // frame lengths, used in turn
    } cases[] = {
        {"60 fps", {1.0f / 60}},
        {"10 fps", {0.1f}},
        {"one frame longer than the wait", {0.7f}},
        {"uneven", {1.0f / 60, 0.25f, 1.0f / 30, 1.0f / 60}},
    };
    RegisterBootComponents();
    ASSERT_NE(Boot(6), nullptr);
    const int errors = LogErrors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataContral::playerData->Level = 7;  // the win panel advanced the level
        engine::SceneManager::LoadScene("LoadScene");
        engine::Engine::Step(1.0f / 60);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "LoadScene");
        const double left = engine::Time::GetUnscaledTime();
        double opened = -1;
        for (size_t i = 0; i < 200 && !(GameContral::Inst && GameContral::Inst->IsReady); ++i) {
            engine::Engine::Step(c.frames[i % c.frames.size()]);
            if (opened < 0 && engine::SceneManager::GetActiveSceneName() == "S2")
                opened = engine::Time::GetUnscaledTime();
        }
        ASSERT_TRUE(GameContral::Inst && GameContral::Inst->IsReady);
        EXPECT_GE(opened - left, 0.5 - 1e-6);
        ASSERT_TRUE(GameContral::Inst->Map);
        EXPECT_EQ(GameContral::Inst->Map->GetGameObject().GetName(), "L8");
        EXPECT_FALSE(engine::Resources::IsLoaded("Map/L8"));
        EXPECT_FALSE(engine::SceneManager::IsScenePrepared("S2"));
        EXPECT_EQ(LogErrors(), errors);
        DataContral::playerData->Level = 6;
    }
}

// What the active scene holds, one line per object: its path, its id and its components' ids
// counted from the scene's first object, where it stands, and what its renderers draw.
std::vector<std::string> DescribeScene() {
    std::vector<engine::GameObject*> objects;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().roots) {
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            objects.push_back(&t->GetGameObject());
    }
    uint64_t base = UINT64_MAX;
    for (engine::GameObject* go : objects)
        base = std::min(base, go->GetInstanceID());
    std::vector<std::string> lines;
    for (engine::GameObject* go : objects) {
        std::string line;
        for (engine::Transform* t = &go->GetTransform(); t != nullptr; t = t->GetParent()) {
            line.insert(0, t->GetGameObject().GetName());
            line.insert(0, 1, '/');
        }
        (line += " #") += std::to_string(go->GetInstanceID() - base);
        const engine::Vector3 p = go->GetTransform().GetPosition();
        for (float v : {p.x, p.y, p.z})
            (line += ' ') += std::to_string(std::lround(v * 1000.0f));
        line += go->IsActiveInHierarchy() ? " on" : " off";
        for (const auto& c : go->GetAllComponents())
            (((line += ' ') += c->GetTypeName()) += '#') += std::to_string(c->GetInstanceID() - base);
        if (auto* r = go->GetComponent<engine::MeshRenderer>()) {
            const engine::Vector3 size = r->GetMeshParams().size;
            for (const std::string& part : {r->GetMeshName(), r->GetMaterial(), std::to_string(size.x),
                                            std::to_string(size.y), std::to_string(size.z)})
                (line += ' ') += part;
            if (!r->IsEnabled())
                line += " hidden";
        }
        lines.push_back(line);
    }
    return lines;
}

// The transition copies, dresses and gives tentacles to the next level while it waits. The level
// that opens must be the one built when only the scene and the map's copy are made ahead: the
// same objects with the same ids (they seed effects and order the physics), in the same places,
// drawing the same. The first level of a world is taken, so its props are first loaded ahead too.
TEST_F(GameContralTest, ALevelBuiltWhileTheTransitionWaitsIsTheLevelALoadBuildsAtOnce) {
    RegisterBootComponents();
    // The pool the game installs, so the tentacles come from the scene's effects pool.
    Services->OnGetResources = [](const std::string& name, engine::Transform* parent) {
        return EffectsPoolService().GetResources(name, parent);
    };
    Services->OnRemoveResources = [](engine::Transform& t) { EffectsPoolService().RemoveResources(t); };
    enum class Way { SceneAndMapAhead, MapReadOnly, AllAhead, Transition };
    bool builtAhead = false;
    auto openLevel = [&](Way way) {
        engine::Engine::Reset();
        engine::Resources::UnloadAll();
        engine::InstallContent();
        DataContral::ResetForTests();
        EXPECT_NE(Boot(4), nullptr);  // the last level of the first world
        EXPECT_FALSE(engine::Resources::IsLoaded("Worlds/Props/Saguaro"));
        DataContral::playerData->Level = 5;
        if (way == Way::Transition) {
            engine::SceneManager::LoadScene("LoadScene");
        } else {
            engine::SceneManager::PrepareScene("S2");
            engine::Engine::Step(1.0f / 60);
            GameContral::ReadMap(5);
            engine::Engine::Step(1.0f / 60);
            if (way != Way::MapReadOnly) {
                GameContral::PreloadMap(5);
                engine::Engine::Step(1.0f / 60);
            }
            if (way == Way::AllAhead) {
                GameContral::DressPreloadedMap("S2");
                engine::Engine::Step(1.0f / 60);
                VFXPool::CopyAhead(MonsterBody::kTentacle, 2);
                engine::Engine::Step(1.0f / 60);
            }
            engine::SceneManager::LoadScene("S2");
        }
        builtAhead = false;
        for (int i = 0; i < 100 && engine::SceneManager::GetActiveSceneName() != "S2"; ++i) {
            const engine::GameObject* tentacle = engine::Resources::Load(MonsterBody::kTentacle);
            builtAhead = engine::Resources::IsLoaded("Worlds/Props/Saguaro") && tentacle != nullptr &&
                         VFXPool::GetAheadCount(*tentacle) > 0;
            // The shared random sequence as it stands when the level loads, whatever came before.
            if (engine::SceneManager::HasPendingLoad())
                engine::Random::InitState(5);
            engine::Engine::Step(1.0f / 60);
        }
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "S2");
        EXPECT_NE(engine::GameObject::Find("WorldProps"), nullptr);
        return DescribeScene();
    };
    const std::vector<std::string> atLoad = openLevel(Way::SceneAndMapAhead);
    ASSERT_FALSE(builtAhead);
    struct Case {
        Way way;
        const char* what;
        bool ahead;
    };
    for (const Case& c : {Case{Way::MapReadOnly, "the map read but not copied", false},
                          Case{Way::AllAhead, "dressed and given tentacles ahead", true},
                          Case{Way::Transition, "the transition", true}}) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> ahead = openLevel(c.way);
        ASSERT_EQ(builtAhead, c.ahead);
        ASSERT_EQ(ahead.size(), atLoad.size());
        for (size_t i = 0; i < ahead.size(); ++i)
            ASSERT_EQ(ahead[i], atLoad[i]) << "object " << i;
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(GameContralTest, StartPlayReportsTheOneBasedLevelAndStartsTheRivals) {
    std::vector<int> started;
    Services->OnLevelStart = [&](int level) { started.push_back(level); };
    Services->OnOpenMainPanel = [] {};
    for (int level : {0, 2}) {
        ASSERT_NE(Boot(level), nullptr);
        // Rivals found when the map loaded; here two stand-ins are placed before the start.
        auto* a = engine::GameObject::Create("RivalA")->AddComponent<Rival>();
        auto* b = engine::GameObject::Create("RivalB")->AddComponent<Rival>();
        GameContral::Inst->AIs = {a, b};
        GameContral::Inst->StartPlay();
        EXPECT_EQ(a->Runs, 1);
        EXPECT_EQ(b->Runs, 1);
        GameContral::Inst->RefreshAITipState(7);
        EXPECT_EQ(a->Tips, std::vector<int>{7});
        DataContral::ResetForTests();
    }
    EXPECT_EQ(started, (std::vector<int>{1, 3}));
}

TEST_F(GameContralTest, TutorialStartsOnceWhenTheRecordAsksForIt) {
    int tutorials = 0;
    Services->OnGameFirstStartTutorial = [&] { ++tutorials; };
    LoadData();
    DataContral::playerData->ShowNewPlayerTutorial = true;
    engine::SceneManager::LoadScene("S1");
    Frames(1);
    ASSERT_TRUE(FramesUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }, 2.0f));
    EXPECT_EQ(tutorials, 1);
    EXPECT_FALSE(DataContral::playerData->ShowNewPlayerTutorial);
    engine::SceneManager::LoadScene("S1");
    Frames(2);
    ASSERT_TRUE(FramesUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }, 2.0f));
    EXPECT_EQ(tutorials, 1);
}

TEST_F(GameContralTest, ShowSkinSetsTheCoverAndTheMaterial) {
    GameContral* gc = Boot(0);
    ASSERT_NE(gc, nullptr);
    engine::Transform* cover = gc->UISkinShow->Find("Progress");
    auto meshes = gc->UISkinShow->Find("Player/Tentacles")
                      ->GetGameObject()
                      .GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_FALSE(meshes.empty());
    const std::string before = meshes[0]->GetMaterial();

    struct Case {
        bool show;
        float progress;
        int skin;
        bool coverShown;
        float coverY;
    } cases[] = {{true, 0.0f, -1, true, 1.0f},
                 {true, 0.25f, -1, true, 0.75f},
                 {true, 1.0f, -1, false, 0.0f},
                 {false, 0.0f, -1, true, 1.0f}};
    for (const auto& c : cases) {
        gc->ShowSkin(c.show, c.progress, c.skin);
        EXPECT_EQ(gc->UISkinShow->GetGameObject().IsActiveSelf(), c.show);
        EXPECT_EQ(cover->GetGameObject().IsActiveSelf(), c.coverShown) << c.progress;
        EXPECT_FLOAT_EQ(cover->GetLocalScale().y, c.coverY);
        EXPECT_EQ(meshes[0]->GetMaterial(), before) << "skin -1 leaves the material";
    }
    gc->ShowSkin(true, 0.5f, 4);
    for (auto* m : meshes)
        EXPECT_EQ(m->GetMaterial(), DataContral::Config.Skins[4]);
    gc->ShowSkin(true, 0.5f, 99);  // no such skin: said, nothing changes
    EXPECT_EQ(meshes[0]->GetMaterial(), DataContral::Config.Skins[4]);
    EXPECT_TRUE(LogHas("no skin 99"));
}

TEST_F(GameContralTest, DebugKeysWorkInADebugBuildOnly) {
    int toggles = 0;
    Services->OnToggleDebugPanel = [&] { ++toggles; };
    GameContral* gc = Boot(0);
    ASSERT_NE(gc, nullptr);
    const int before = gc->player->InitNum;
    const float money = DataContral::GetCurrentWorld().GetMoney();
    const auto press = [](engine::Key key) {
        engine::InputFeed::KeyDown(key);
        Frames(1);
        engine::InputFeed::KeyUp(key);
        Frames(1);
    };
    struct Case {
        bool debug;
        int count;    // the count after S
        int toggles;  // after Space
        float added;  // money from the avatar's Space
    };
    // A release build played as shipped first: the keys do nothing.
    for (const Case c : {Case{false, before, 0, 0}, Case{true, before + 3, 1, 10000}}) {
        SCOPED_TRACE(c.debug);
        engine::Application::SetDebugBuild(c.debug);
        press(engine::Key::S);
        EXPECT_EQ(gc->player->InitNum, c.count);
        EXPECT_EQ(gc->player->GetTentacleCount(), c.count + 2);
        press(engine::Key::Space);
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_FLOAT_EQ(DataContral::GetCurrentWorld().GetMoney() - money, c.added);
    }
}

TEST_F(GameContralTest, ASceneOpenedWithoutTheBootLoadsTheSavedGameFirst) {
    engine::SceneManager::LoadScene("S2");
    Frames(1);
    ASSERT_TRUE(GameContral::Inst);
    EXPECT_FALSE(DataContral::Player) << "nothing loaded before the scene";
    ASSERT_TRUE(FramesUntil([] { return GameContral::Inst->IsReady; }, 3.0f));
    ASSERT_TRUE(DataContral::Player);
    Player* p = GameContral::Inst->player;
    EXPECT_TRUE(p->IsInit);
    EXPECT_TRUE(GameContral::Inst->Map);
    // The head shell is told apart from eyes and teeth once the skin list exists, even though the
    // avatar woke before it was loaded.
    ASSERT_FALSE(p->HeadMeshes.empty());
    for (auto* r : p->HeadMeshes)
        EXPECT_EQ(r->GetMaterial(), p->SkinMat);
}

TEST_F(GameContralTest, EveryRunnerSceneLoadsItsOwnLook) {
    std::vector<engine::Color> skies;
    for (int scene = 1; scene <= 5; ++scene) {
        LoadData();
        std::string name = "S";
        name += std::to_string(scene);
        engine::SceneManager::LoadScene(name);
        Frames(2);
        ASSERT_TRUE(GameContral::Inst) << "S" << scene;
        ASSERT_TRUE(GameContral::Inst->player != nullptr);
        EXPECT_EQ(GameContral::Inst->player->Points.size(), 52u);
        EXPECT_EQ(GameContral::Inst->player->HeadModel->GetChildCount(), 9);
        auto* cam = engine::GameObject::Find("MainCamera")->GetComponent<engine::Camera>();
        ASSERT_NE(cam, nullptr);
        for (const auto& sky : skies)
            EXPECT_FALSE(sky == cam->GetBackgroundColor()) << "S" << scene << " repeats a sky";
        skies.push_back(cam->GetBackgroundColor());
        DataContral::ResetForTests();
    }
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace game::testing
