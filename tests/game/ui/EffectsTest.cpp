// The effects pool front (spawn, return, refusal during teardown), the floating tips and the
// world-label turning, on the shipped effect templates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/TweenAnimation.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/FollowTip.h"
#include "game/ui/Tip.h"
#include "game/ui/VFX.h"
#include "game/ui/VFXPool.h"
#include "game/ui/WorldCanvas.h"
#include "tests/game/ui/UiTest.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Works on the static state of VFX (pool, Tra, IsDestroy), which a pool object sets up and a scene
// change replaces. A test therefore makes its own pool object or loads a stub scene that brings
// one.
class EffectsTest : public game::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Tests start with no template loaded. The copy-ahead test depends on it when it checks
        // that CopyAhead did not load Effects/Spark.
        engine::Resources::UnloadAll();
    }
    void TearDown() override {
        // The engine is reset before the content is installed again, so the shipped scene builder
        // is what the next test finds.
        engine::Engine::Reset();
        engine::InstallContent();  // the scene tests swap the builder
        UiTest::TearDown();
    }
    // Puts VFXPool and VFX on one object, the pool first, in the same order as the stub scenes do.
    static GameObject* MakePoolObject() {
        GameObject* go = GameObject::Create("VFX");
        go->AddComponent<VFXPool>();
        go->AddComponent<VFX>();
        return go;
    }
    // Scene loads build one empty root (and a fresh pool object when asked).
    static void UseStubScenes(bool withPool) {
        // The builder runs later, when a scene is loaded or prepared, so withPool is captured by
        // value and outlives this call.
        engine::SceneManager::SetBuilder(
            [withPool](const std::string& name, std::vector<GameObject*>& roots) {
                roots.push_back(GameObject::CreateTemplate("In" + name));
                if (withPool) {
                    GameObject* pool = GameObject::CreateTemplate("VFX");
                    pool->AddComponent<VFXPool>();
                    pool->AddComponent<VFX>();
                    roots.push_back(pool);
                }
                return true;
            });
    }
};

TEST_F(EffectsTest, ReturnedObjectsWaitUnderThePoolAndComeBackAtTheTemplatePlacement) {
    MakePoolObject();
    GameObject* parent = GameObject::Create("Holder");

    Transform* spark = VFX::GetResources("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(spark->GetParent(), VFX::Tra.Get()) << "default placement: under the pool";
    // A fresh copy still has the template's placement, which makes it the reference for the reused
    // copy.
    const Vector3 tplPosition = spark->GetLocalPosition();

    // Moved away on purpose: without this the reset of the position on the next spawn would not
    // show.
    spark->SetLocalPosition({5, 6, 7});
    VFX::RemoveResources(*spark);
    EXPECT_FALSE(spark->GetGameObject().IsActiveSelf());
    EXPECT_EQ(spark->GetParent(), VFX::Tra.Get());
    VFX::RemoveResources(*spark);  // a second return keeps one waiting copy
    EXPECT_EQ(VFX::pool->GetFreeCount("Spark"), 1);

    Transform* again = VFX::GetResources("Spark", &parent->GetTransform());
    EXPECT_EQ(again, spark) << "the returned copy is reused";
    EXPECT_EQ(again->GetParent(), &parent->GetTransform());
    EXPECT_EQ(again->GetLocalPosition(), tplPosition);
    EXPECT_TRUE(again->GetGameObject().IsActiveInHierarchy());
    // The count is of copies made, not of spawns: two requests so far, one copy.
    EXPECT_EQ(VFX::pool->GetCreatedCount("Spark"), 1);

    // A second one while the first is out is a new copy.
    EXPECT_NE(VFX::GetResources("Spark"), spark);
    EXPECT_EQ(VFX::pool->GetCreatedCount("Spark"), 2);
}

// Copies made ahead are the first a pool spawns, until they run out. None is made of a template not
// loaded yet (loading it ahead would take its ids out of turn), and asking again tops the copies
// up instead of adding more each level.
TEST_F(EffectsTest, CopiesMadeAheadAreSpawnedFirstAndOnlyOfALoadedTemplate) {
    // Asked for before the template is loaded, which must neither load it nor be remembered. The
    // count of 0 further down confirms the latter.
    VFXPool::CopyAhead("Effects/Spark", 2);
    EXPECT_FALSE(engine::Resources::IsLoaded("Effects/Spark"));
    MakePoolObject();
    VFX::RemoveResources(*VFX::GetResources("Spark"));  // the template is loaded and one copy waits
    // The template is already loaded by the spawn above. This fetches the pointer that
    // GetAheadCount is asked with.
    const GameObject* tpl = engine::Resources::Load("Effects/Spark");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(VFXPool::GetAheadCount(*tpl), 0);

    VFXPool::CopyAhead("Effects/Spark", 2);
    // A repeated request fills up to 2, it does not make 4.
    VFXPool::CopyAhead("Effects/Spark", 2);
    EXPECT_EQ(VFXPool::GetAheadCount(*tpl), 2);
    std::vector<Transform*> spawned;
    // Four spawns use up every source in turn: one waiting copy, two made ahead and one made on
    // the spot.
    for (int i = 0; i < 4; ++i)
        spawned.push_back(VFX::GetResources("Spark"));
    EXPECT_EQ(VFXPool::GetAheadCount(*tpl), 0) << "the waiting copy first, then the two made ahead";
    // One copy from before, two taken over from those made ahead and one new give 4, so a copy
    // made ahead counts as created once the pool has used it.
    EXPECT_EQ(VFX::pool->GetCreatedCount("Spark"), 4);
    // Wherever a copy came from, it must be awake, placed under the pool and recognized as the
    // pool's own.
    for (Transform* t : spawned) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->GetGameObject().IsActiveInHierarchy());
        EXPECT_EQ(t->GetParent(), VFX::Tra.Get());
        EXPECT_TRUE(VFX::pool->Owns(t->GetGameObject()));
    }
}

// A scene prepared ahead has its pool's preloads copied then, not in the frame it loads; the pool
// wakes with them and they carry the ids the copies made at the load would have had.
TEST_F(EffectsTest, APreparedScenesPoolWakesWithItsPreloadsCopiedAheadAndTheirIds) {
    engine::SceneManager::SetBuilder([](const std::string&, std::vector<GameObject*>& roots) {
        GameObject* pool = GameObject::CreateTemplate("VFX");
        // Two sparks and one GrowPop are to be waiting when the pool wakes.
        pool->AddComponent<VFXPool>()->Preload = {{"Spark", 2}, {"GrowPop", 1}};
        pool->AddComponent<VFX>();
        roots.push_back(pool);
        return true;
    });
    // Both templates are loaded before the first scene, since copies are made ahead only of loaded
    // ones. It also keeps template loading from shifting the ids of one scene and not the other.
    const GameObject* spark = engine::Resources::Load("Effects/Spark");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(engine::Resources::Load("GrowPop"), nullptr);  // not in the folder: found bare
    // Each object under the pool with its id counted from the pool's.
    auto openScene = [](const std::string& name) {
        // The step after the request lets the scene become active and its pool wake before the
        // objects are listed.
        engine::SceneManager::LoadScene(name);
        engine::Engine::Step(1.0f / 60);
        std::vector<std::string> ids;
        // Absolute ids differ between the two scenes, so they are taken relative to the pool
        // object: a pool at 500 with a component at 503 is noted as 3.
        const uint64_t base = VFX::Tra->GetGameObject().GetInstanceID();
        // Inactive objects are included, because preloaded copies wait switched off.
        for (Transform* t : VFX::Tra->GetGameObject().GetComponentsInChildren<Transform>(true)) {
            std::string line = t->GetGameObject().GetName();
            for (const auto& c : t->GetGameObject().GetAllComponents())
                (line += ' ') += std::to_string(c->GetInstanceID() - base);
            ids.push_back(line);
        }
        return ids;
    };
    // Scene A is loaded without preparation and gives the reference list. Scene B is prepared
    // first and must end up the same.
    const std::vector<std::string> atLoad = openScene("A");
    engine::SceneManager::PrepareScene("B");
    EXPECT_EQ(VFXPool::GetAheadCount(*spark), 2);
    const std::vector<std::string> ahead = openScene("B");
    // The copies made ahead have moved into the pool, where the next two checks find them waiting.
    EXPECT_EQ(VFXPool::GetAheadCount(*spark), 0);
    EXPECT_EQ(VFX::pool->GetFreeCount("Spark"), 2);
    EXPECT_EQ(VFX::pool->GetFreeCount("GrowPop"), 1);
    ASSERT_EQ(ahead.size(), atLoad.size());
    // The pool and its three copies would make four entries. More than that shows the copies' own
    // children are compared too, and an empty list cannot pass.
    EXPECT_GT(ahead.size(), 4u);
    EXPECT_EQ(ahead, atLoad);
}

TEST_F(EffectsTest, EveryShippedEffectSpawnsShowsSomethingAndTheTimedOnesReturnThemselves) {
    MakePoolObject();
    struct Case {
        const char* name;
        bool particles;
        bool returnsItself;
    };
    // MoneyIcon is the one row that stays out until someone returns it. The others must come back
    // by themselves.
    for (const Case c : {Case{"Death", true, true}, Case{"Door", true, true}, Case{"Upgrade", true, true},
                         Case{"Spark", true, true}, Case{"Boom", true, true}, Case{"Advanced", false, true},
                         Case{"MoneyIcon", false, false}, Case{"UITip", false, true},
                         Case{"PowerTip", false, true}, Case{"WorldTip", false, true}}) {
        Transform* fx = VFX::GetResources(c.name);
        ASSERT_NE(fx, nullptr) << c.name;
        // Three frames in, a burst has been emitted but has had little time to die away.
        Frames(3);
        if (c.particles) {
            size_t live = 0;
            // Particles are summed over all emitters of the effect, so one that bursts from
            // several children passes as a whole.
            for (auto* effect : fx->GetGameObject().GetComponentsInChildren<engine::ParticleEffect>())
                live += effect->GetParticles().size();
            EXPECT_GT(live, 10u) << c.name << " bursts";
        }
        Frames(150);  // 2.5 s
        // After about 2.5 s a self-returning effect is switched off and has one copy waiting.
        // Checking both catches an effect that merely hides and never reaches the pool.
        EXPECT_EQ(fx->GetGameObject().IsActiveSelf(), !c.returnsItself) << c.name;
        EXPECT_EQ(VFX::pool->GetFreeCount(c.name), c.returnsItself ? 1 : 0) << c.name;
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(EffectsTest, AnUnknownNameOrAMissingPoolGivesNothingAndIsLoggedOnce) {
    // There is no pool object yet. Both calls give null, but the repeated failure adds no second
    // error.
    EXPECT_EQ(VFX::GetResources("Spark"), nullptr);
    EXPECT_EQ(VFX::GetResources("Spark"), nullptr);
    EXPECT_EQ(LogErrors(), 1) << "a scene without a pool";

    MakePoolObject();
    // The error for the missing pool is already counted, so the unknown name is measured from
    // here.
    const int before = LogErrors();
    EXPECT_EQ(VFX::GetResources("NoSuchEffect"), nullptr);
    EXPECT_EQ(VFX::GetResources("NoSuchEffect"), nullptr);
    EXPECT_EQ(LogErrors(), before + 1);
    EXPECT_TRUE(LogHas("NoSuchEffect"));
}

TEST_F(EffectsTest, SpawningIsRefusedFromThePoolsDestructionUntilTheNextSceneHasOne) {
    UseStubScenes(false);
    MakePoolObject();
    ASSERT_NE(VFX::GetResources("Spark"), nullptr);

    // The next scene has no pool, so the old one is destroyed and nothing replaces it.
    engine::SceneManager::LoadScene("Next");
    Frames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Next");
    EXPECT_TRUE(VFX::IsDestroy);
    EXPECT_EQ(VFX::GetResources("Spark"), nullptr);
    // Naming a parent does not get round the refusal, although the copy would not be placed under
    // the lost pool.
    EXPECT_EQ(VFX::GetResources("Spark", &GameObject::Create("P")->GetTransform()), nullptr);
    EXPECT_EQ(VFX::GetTentacle(nullptr), nullptr);
    // This differs from a scene that never had a pool, where the same request logs an error.
    EXPECT_EQ(LogErrors(), 0) << "a refusal is not an error";

    // The new scene's pool lifts the refusal, and spawned copies go under it, not under the
    // destroyed one.
    UseStubScenes(true);
    engine::SceneManager::LoadScene("WithPool");
    Frames(1);
    EXPECT_FALSE(VFX::IsDestroy);
    Transform* spark = VFX::GetResources("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetParent(), VFX::Tra.Get());
}

TEST_F(EffectsTest, ACopyThatOutlivedItsSceneIsTakenBackByTheNextPool) {
    UseStubScenes(true);
    engine::SceneManager::LoadScene("First");
    Frames(1);
    GameObject* panel = GameObject::Create("Panel");
    // The panel is kept across scene loads, so the coin parented to it survives while its pool
    // goes.
    engine::DontDestroyOnLoad(panel);
    Transform* coin = VFX::GetResources("MoneyIcon", &panel->GetTransform());
    ASSERT_NE(coin, nullptr);

    engine::SceneManager::LoadScene("Second");
    Frames(1);
    // The raw pointer could dangle after the load, so a Ref confirms the coin is alive before it
    // is used again.
    engine::Ref<Transform> coinRef(coin);
    ASSERT_TRUE(coinRef) << "it lives under the kept panel";
    // The pool that made the coin is gone. The current one must accept a copy it did not create,
    // file it under its name and hand it out again.
    VFX::RemoveResources(*coin);
    EXPECT_EQ(coin->GetParent(), VFX::Tra.Get());
    EXPECT_EQ(VFX::pool->GetFreeCount("MoneyIcon"), 1);
    EXPECT_EQ(VFX::GetResources("MoneyIcon"), coin);
}

TEST_F(EffectsTest, ATipReplaysItsShowFromTheStartEachTimeItIsSpawned) {
    MakePoolObject();
    GameObject* panel = GameObject::Create("Panel");
    Transform* root = VFX::GetResources("UITip", &panel->GetTransform());
    ASSERT_NE(root, nullptr);
    Tip* tip = root->GetGameObject().GetComponent<Tip>();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->TipTra);
    ASSERT_FALSE(tip->AllTexts.empty());
    ASSERT_FALSE(tip->AllImages.empty());
    Transform& tra = *tip->TipTra;
    engine::Text& label = *tip->AllTexts.front();
    // The tip starts at zero scale, so it does not flash at full size before its pop begins.
    EXPECT_EQ(tra.GetLocalScale().x, 0.0f);

    // 19 frames are about 0.317 s, just past the pop, while the tip is already rising.
    Frames(19);  // pop over after 0.3 s
    EXPECT_NEAR(tra.GetLocalScale().x, 1.0f, 1e-3f);
    EXPECT_GT(tra.GetLocalPosition().y, 0.0f);
    EXPECT_NEAR(label.GetAlpha(), 1.0f, 1e-3f) << "the fade starts at 0.6 s";
    Frames(30);  // 0.82 s
    // After 49 frames in all, about 0.82 s, the rise has reached its full height and the fade is
    // partly done.
    EXPECT_NEAR(tra.GetLocalPosition().y, tip->LocalH, 1e-2f);
    EXPECT_LT(label.GetAlpha(), 1.0f);

    // Returned mid-show: reset at once, and the old show does not run on.
    VFX::RemoveResources(*root);
    EXPECT_EQ(tra.GetLocalScale(), Vector3(0.0f));
    EXPECT_EQ(tra.GetLocalPosition(), Vector3(0.0f));
    EXPECT_EQ(label.GetAlpha(), 1.0f);
    for (const auto& image : tip->AllImages)
        EXPECT_EQ(image->GetAlpha(), 1.0f);
    // A tween left running from the interrupted show would change the scale again during this half
    // second.
    Frames(30);
    EXPECT_EQ(tra.GetLocalScale(), Vector3(0.0f));

    Transform* again = VFX::GetResources("UITip", &panel->GetTransform());
    // The same copy must come back, since the replay is only worth checking on an object that was
    // already used.
    ASSERT_EQ(again, root);
    Frames(2);
    EXPECT_GT(tra.GetLocalScale().x, 0.0f);
    // Two frames are 0.033 s, about a ninth of the 0.3 s pop, so the scale must be small. A
    // resumed show would be much further on.
    EXPECT_LT(tra.GetLocalScale().x, 0.25f) << "the pop starts from 0 again";
    EXPECT_EQ(label.GetAlpha(), 1.0f);
    // 74 frames since the second spawn are about 1.23 s, just after the fade ends.
    Frames(72);  // past 1.2 s
    EXPECT_NEAR(label.GetAlpha(), 0.0f, 1e-3f);
    for (const auto& image : tip->AllImages)
        EXPECT_NEAR(image->GetAlpha(), 0.0f, 1e-3f);
}

TEST_F(EffectsTest, WorldTipsShowOnTheWorldCanvasJustAboveTheGroundAndZeroShowsNothing) {
    MakePoolObject();
    GameObject* canvasObject = GameObject::Create("WorldCanvas");
    // The child named Tip is in place before WorldCanvas is added, because the canvas is expected
    // to have found it right afterwards.
    GameObject::Create("Tip")->GetTransform().SetParent(&canvasObject->GetTransform());
    WorldCanvas* canvas = canvasObject->AddComponent<WorldCanvas>();
    ASSERT_EQ(WorldCanvas::Inst.Get(), canvas);
    ASSERT_TRUE(canvas->Tip);

    // A zero amount must not even take a copy from the pool, hence the check on created counts and
    // not on visible objects.
    VFX::CreatPowerTip(0, {1, 2, 3});
    canvas->ShowTip({1, 2, 3}, 0);
    EXPECT_EQ(VFX::pool->GetCreatedCount("PowerTip"), 0);
    EXPECT_EQ(VFX::pool->GetCreatedCount("WorldTip"), 0);

    VFX::CreatPowerTip(7, {2, 5, 3});
    ASSERT_EQ(VFX::pool->GetCreatedCount("PowerTip"), 1);
    Transform* power =
        canvasObject->GetTransform().GetChild(canvasObject->GetTransform().GetChildCount() - 1);
    EXPECT_EQ(power->GetGameObject().GetName(), "PowerTip");
    // Only x and z are taken from the request: a height of 5 becomes 0.1, just above the ground.
    EXPECT_EQ(power->GetPosition(), Vector3(2, 0.1f, 3));
    EXPECT_EQ(power->Find("Tip/Text")->GetGameObject().GetComponent<engine::TextMesh>()->GetText(), "7");
    for (auto* tween : power->GetGameObject().GetComponentsInChildren<engine::TweenAnimation>())
        EXPECT_TRUE(tween->IsPlaying());

    struct Case {
        float lv;
        const char* shown;
    };
    // The two rows cover both forms of the label: 12.345 is cut to one decimal, and 1500 is
    // shortened to thousands with two.
    for (const Case c : {Case{12.345f, "12.3"}, Case{1500.0f, "1.50K"}}) {
        canvas->ShowTip({-1, 4, 9}, c.lv);
        Transform* tipRoot =
            canvasObject->GetTransform().GetChild(canvasObject->GetTransform().GetChildCount() - 1);
        EXPECT_EQ(tipRoot->GetGameObject().GetName(), "WorldTip");
        EXPECT_EQ(tipRoot->GetPosition(), Vector3(-1, 0.1f, 9));
        EXPECT_EQ(tipRoot->Find("Tip/Text")->GetGameObject().GetComponent<engine::TextMesh>()->GetText(),
                  c.shown);
    }
}

TEST_F(EffectsTest, FollowTipTiltsTowardTheCameraButTurnsSidewaysOnlyWhenAsked) {
    GameObject* cam = GameObject::Create("MainCamera");
    cam->AddComponent<engine::Camera>()->SetMainCameraTag(true);
    cam->GetTransform().SetPosition({0, 5, -10});
    struct Case {
        bool ignoreX;
        bool sideways;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        GameObject* label = GameObject::Create("Label");
        // From here the camera lies at (-3, 4, -30), about 30.4 away. Facing it fully gives a
        // forward of roughly (-0.10, 0.13, -0.99), which clears the -0.05 limit used below.
        label->GetTransform().SetPosition({3, 1, 20});
        label->AddComponent<FollowTip>()->IsIgnoreX = c.ignoreX;
        Frames(2);
        // Both rows must face back and tilt up. They differ in x alone, which IsIgnoreX holds at
        // 0.
        const Vector3 forward = label->GetTransform().GetForward();
        EXPECT_LT(forward.z, 0.0f) << "it faces back along the track";
        EXPECT_GT(forward.y, 0.0f) << "and tilts up toward the camera";
        if (c.sideways)
            EXPECT_LT(forward.x, -0.05f);
        else
            EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace game
