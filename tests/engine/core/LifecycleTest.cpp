/*
 * Checks which hooks the engine calls on a component, and in what order, as objects are created,
 * switched on and off, moved, copied and destroyed. Small test components append lines to the
 * shared g_Calls log from their hooks, some with the frame number. A test builds objects, runs
 * frames with Frames(n) and compares the log with an expected list, so a missing, extra or
 * misplaced call fails it. SetUp spends one frame, so the lowest frame number in those lists is 2.
 * Further tests cover copied fields and references, deferred and nested destruction, and the order
 * of type searches.
 */
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Shared by the tests of this file and outlives each of them, so SetUp has to empty it. Tests
// clear it again after their own preparation, to keep only the calls they measure.
std::vector<std::string> g_Calls;

// On an active object AddComponent runs Awake and OnEnable before it returns. A Tag assigned
// through the returned pointer therefore comes too late for these two, which log as "p.Awake" and
// "p.OnEnable"; later hooks carry the new tag.
class Probe : public Behaviour {
    POLYPOD_COMPONENT(Probe)
public:
    std::string Tag = "p";
    int RuntimeCounter = 0;  // runtime state: not visited, so copies start from zero

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Tag", Tag);
    }
    void Awake() override { g_Calls.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(Tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(Tag + ".Start@" + std::to_string(Time::GetFrameCount())); }
    void Update() override {
        ++RuntimeCounter;
        g_Calls.push_back(Tag + ".Update@" + std::to_string(Time::GetFrameCount()));
    }
    void LateUpdate() override { g_Calls.push_back(Tag + ".LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(Tag + ".OnDestroy"); }
    void OnApplicationFocus(bool focused) override {
        g_Calls.push_back(Tag + (focused ? ".Focus" : ".Blur"));
    }
};

// Classes that have only some of the frame hooks, or get them in other ways than a body of their
// own: the frame loop passes by components without a hook, and must not pass by these.
class Quiet : public Behaviour {
    POLYPOD_COMPONENT(Quiet)
};

// Has no Awake or OnEnable, so a Tag set right after AddComponent is in place before the first
// line is logged.
class UpdateOnly : public Behaviour {
    POLYPOD_COMPONENT(UpdateOnly)
public:
    std::string Tag = "u";
    void Update() override { g_Calls.push_back(Tag + ".Update@" + std::to_string(Time::GetFrameCount())); }
};

class LateOnly : public Behaviour {
    POLYPOD_COMPONENT(LateOnly)
public:
    void LateUpdate() override { g_Calls.push_back("l.LateUpdate"); }
};

class FixedOnly : public Behaviour {
    POLYPOD_COMPONENT(FixedOnly)
public:
    void FixedUpdate() override { g_Calls.push_back("f.FixedUpdate"); }
};

// Names itself, has no body of its own: the Update comes from its base.
class InheritsUpdate : public UpdateOnly {
    POLYPOD_COMPONENT(InheritsUpdate)
public:
    // The tag is set in the constructor, so a line "i.Update@2" shows that the body inherited from
    // UpdateOnly ran for this class.
    InheritsUpdate() { Tag = "i"; }
};

// Has a body of its own but no name: its base has none.
class UnnamedUpdater : public Quiet {
public:
    // The only POLYPOD_COMPONENT this class gets is Quiet's, and Quiet has no Update. Choosing
    // hooks by the named class alone would miss this override.
    void Update() override { g_Calls.push_back("n.Update@" + std::to_string(Time::GetFrameCount())); }
};

class LifecycleTest : public testing::EngineTest {
protected:
    // The frame run here raises the frame count to 1 and uses up the focus notice, which would
    // otherwise add a Focus line to a test's log. Running more or fewer frames here shifts the
    // frame numbers in the expected lists.
    void SetUp() override {
        EngineTest::SetUp();
        g_Calls.clear();
        Frames(1);  // past the start-up focus notice
        g_Calls.clear();
    }
};

// Awake and OnEnable are logged inside AddComponent, before any frame runs. Start waits for the
// next frame and comes just ahead of the first Update, both with number 2: one frame from SetUp
// plus one here.
TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdateNextFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.Start@2", "p.Update@2", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableThenDestroyAtEndOfFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    // Gets Start and the first Update out of the way, so the destroy meets a component already in
    // play. A stray Update in the next frame would then show as p.Update@3.
    Frames(1);
    g_Calls.clear();
    // Watches the object without keeping it alive: it turns false once the object is freed, and
    // using it after that throws DeadRefError.
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(g_Calls.empty());
    Frames(1);
    EXPECT_FALSE(ref);
    // A destroyed object gets no more Updates in the frame it dies.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_THROW(ref->GetName(), DeadRefError);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // The parent is already off, so AddComponent does not wake the Probe and the tag is set in
    // time: the log says "c.Awake", not "p.Awake".
    child->AddComponent<Probe>()->Tag = "c";
    EXPECT_TRUE(g_Calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_Calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
}

// The pool's round: off, moved between parents while off, back on under another parent.
TEST_F(LifecycleTest, AnObjectMovedWhileOffStaysAsleepAndWakesWholeWhenOn) {
    GameObject* pool = GameObject::Create("pool");
    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    GameObject* body = GameObject::Create("body");
    GameObject* item = GameObject::Create("item");
    GameObject* part = GameObject::Create("part");
    part->GetTransform().SetParent(&item->GetTransform());
    // item is still on here, so this Probe wakes at once and is only disabled when item goes off.
    // That is why part gets just OnEnable at the end, while added, made under the sleeping item,
    // gets Awake first.
    part->AddComponent<Probe>()->Tag = "part";
    item->SetActive(false);
    g_Calls.clear();
    item->GetTransform().SetParent(&pool->GetTransform(), false);
    GameObject* added = GameObject::Create("added");
    added->GetTransform().SetParent(&item->GetTransform());
    added->AddComponent<Probe>()->Tag = "added";
    item->GetTransform().SetParent(&shelf->GetTransform(), false);
    item->SetActive(true);  // on, but under a shelf that is off
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_FALSE(part->IsActiveInHierarchy());
    EXPECT_FALSE(added->IsActiveInHierarchy());
    // The move itself has to wake the subtree. item's own flag is already on, and no SetActive
    // call follows that could do it later.
    item->GetTransform().SetParent(&body->GetTransform(), false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"part.OnEnable", "added.Awake", "added.OnEnable"}));
    EXPECT_TRUE(part->IsActiveInHierarchy());
    EXPECT_TRUE(added->IsActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButDoesNotUpdate) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>();
    // Disabled before its first frame, so Start has not run yet. Frames 2 and 3 pass without a
    // call, and once it is enabled again Start and Update both come in frame 4: Start waits for a
    // frame in which the component is enabled.
    p->SetEnabled(false);
    Frames(2);
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable",
                                                 "p.Start@4", "p.Update@4", "p.LateUpdate"}));
}

// The components are added in mixed order, so the list shows that calls go by phase and not by
// component: FixedUpdate, then the Updates in the order of adding, then LateUpdate. LateOnly is
// added before InheritsUpdate, yet its line comes after i.Update.
TEST_F(LifecycleTest, EachFrameHookReachesEveryClassThatHasIt) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Quiet>();
    go->AddComponent<UpdateOnly>();
    go->AddComponent<FixedOnly>();
    go->AddComponent<LateOnly>();
    go->AddComponent<InheritsUpdate>();
    go->AddComponent<UnnamedUpdater>();
    // Made during an Update: it starts, and updates, the next frame.
    struct Spawner : public UpdateOnly {
        // Replaces the logging Update of its base, so Spawner leaves no line of its own. The frame
        // check makes it add just one component, whose first line is late.Update@3.
        void Update() override {
            if (Time::GetFrameCount() == 2)
                GetGameObject().AddComponent<UpdateOnly>()->Tag = "late";
        }
    };
    go->AddComponent<Spawner>();
    Frames(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"f.FixedUpdate", "u.Update@2", "i.Update@2", "n.Update@2",
                                                 "l.LateUpdate", "f.FixedUpdate", "u.Update@3", "i.Update@3",
                                                 "n.Update@3", "late.Update@3", "l.LateUpdate"}));
}

// Freed components leave holes that are closed at the end of the frame; what each survivor is
// called for must move with it.
TEST_F(LifecycleTest, HooksFollowTheirComponentsWhenTheListCloses) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        if (i % 2 == 0)
            objects.back()->AddComponent<Quiet>();
        else
            objects.back()->AddComponent<UpdateOnly>()->Tag = "u" + std::to_string(i);
    }
    // Closing the first slot turns Quiet, u1, Quiet, u3 into u1, Quiet, u3. Had the marks for
    // Update stayed on the second and fourth places, both u1 and u3 would miss their calls. The
    // frame has to run before "new" is added, so that it joins a closed list.
    Destroy(objects[0]);
    Frames(1);
    GameObject::Create("new")->AddComponent<UpdateOnly>()->Tag = "new";
    g_Calls.clear();
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"u1.Update@3", "u3.Update@3", "new.Update@3"}));
}

TEST_F(LifecycleTest, FocusChangesReachBehavioursAtEndOfFrame) {
    GameObject::Create("a")->AddComponent<Probe>();
    g_Calls.clear();
    // Only notes the change. The hook runs at the end of the next frame, after LateUpdate, so Blur
    // is the last line in the log.
    Application::NotifyFocus(false);
    EXPECT_TRUE(g_Calls.empty());
    Frames(1);
    EXPECT_EQ(g_Calls.back(), "p.Blur");
}

TEST_F(LifecycleTest, FirstFrameDeliversFocus) {
    // SetUp's frame has already delivered the start-up focus. The reset gives the engine a first
    // frame again, and the Probe is made after it so as to be there when that frame ends.
    Engine::Reset();
    g_Calls.clear();
    GameObject::Create("a")->AddComponent<Probe>();
    Frames(1);
    EXPECT_EQ(g_Calls.back(), "p.Focus");
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndInactiveChildrenButNoRuntimeState) {
    GameObject* tpl = GameObject::CreateTemplate("Door");
    Probe* probe = tpl->AddComponent<Probe>();
    probe->Tag = "door";
    // Differs from the initialiser on purpose: a copy that took over every field would show 42
    // instead of 0.
    probe->RuntimeCounter = 42;
    GameObject* hidden = GameObject::CreateTemplate("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>()->Tag = "hidden";
    hidden->GetTransform().SetParent(&tpl->GetTransform(), false);
    hidden->GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(g_Calls.empty()) << "templates never wake";

    GameObject* copy = Instantiate(*tpl);
    EXPECT_EQ(copy->GetName(), "Door");
    Probe* copied = copy->GetComponent<Probe>();
    ASSERT_NE(copied, probe);
    EXPECT_EQ(copied->Tag, "door");
    EXPECT_EQ(copied->RuntimeCounter, 0);
    Transform* hiddenCopy = copy->GetTransform().Find("Hidden");
    ASSERT_NE(hiddenCopy, nullptr);
    EXPECT_FALSE(hiddenCopy->GetGameObject().IsActiveSelf());
    EXPECT_EQ(hiddenCopy->GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(hiddenCopy->GetComponent<Probe>()->Tag, "hidden");
    // "door.Awake" also shows that fields are filled in before the copy wakes; otherwise the line
    // would read "p.Awake". The copy of Hidden is inactive, so it logs nothing.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"door.Awake", "door.OnEnable"}));
}

// Keeps the position seen during Awake, which tells a copy placed before it wakes from one moved
// afterwards.
class WhereAmI : public Behaviour {
    POLYPOD_COMPONENT(WhereAmI)
public:
    Vector3 SeenInAwake{0.0f};
    void Awake() override { SeenInAwake = GetTransform().GetPosition(); }
};

TEST_F(LifecycleTest, InstantiateAtAPoseWakesAlreadyPlaced) {
    GameObject* tpl = GameObject::CreateTemplate("T");
    tpl->AddComponent<WhereAmI>();
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
    GameObject* loose = Instantiate(*tpl, Vector3(1, 2, 3), Euler(0, 45, 0));
    // The pose is in world space even with a parent. The parent is turned by 90 degrees, so a pose
    // taken as local would give a yaw of 90 + 45 = 135, not 45. With the parent's rotation
    // involved, the result is compared within a tolerance.
    GameObject* held = Instantiate(*tpl, Vector3(4, 5, 6), Euler(0, 45, 0), &parent->GetTransform());
    EXPECT_EQ(loose->GetComponent<WhereAmI>()->SeenInAwake, Vector3(1, 2, 3));
    Vector3 seen = held->GetComponent<WhereAmI>()->SeenInAwake;
    EXPECT_NEAR(glm::distance(seen, Vector3(4, 5, 6)), 0.0f, 1e-4f);
    EXPECT_NEAR(held->GetTransform().GetEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_EQ(held->GetTransform().GetParent(), &parent->GetTransform());
}

class Linker : public Behaviour {
    POLYPOD_COMPONENT(Linker)
public:
    Ref<Transform> Inside;
    Ref<GameObject> Outside;
    void Visit(FieldVisitor& v) override {
        v("Inside", Inside);
        v("Outside", Outside);
    }
};

TEST_F(LifecycleTest, InstantiateRedirectsInternalReferencesOnly) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tpl = GameObject::CreateTemplate("T");
    GameObject* part = GameObject::CreateTemplate("Part");
    part->GetTransform().SetParent(&tpl->GetTransform(), false);
    Linker* link = tpl->AddComponent<Linker>();
    // Part lies inside the copied tree, so the copy's Inside must lead to its own Part; copied as
    // it stands, it would still point into the template. outside has no counterpart in the copy,
    // so that reference stays as it is.
    link->Inside = &part->GetTransform();
    link->Outside = outside;

    GameObject* copy = Instantiate(*tpl);
    Linker* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->Inside.Get(), copy->GetTransform().Find("Part"));
    EXPECT_EQ(copied->Outside.Get(), outside);
}

TEST_F(LifecycleTest, DestroyedSubtreeFreesChildrenAndTheirRefs) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    child->AddComponent<Probe>()->Tag = "c";
    // Watches the component rather than its object. The parent carries no component, so both
    // expected lines come from the child.
    Ref<Probe> probe(child->GetComponent<Probe>());
    g_Calls.clear();
    Destroy(parent);
    Frames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

// Frees another object from its OnDisable, first stepping out of the dying tree if asked.
class Freer : public Behaviour {
    POLYPOD_COMPONENT(Freer)
public:
    GameObject* Victim = nullptr;
    bool StepOut = false;
    bool OverFrames = false;
    // Stepping out has to come before the free. With the root as victim, it takes this object out
    // of the tree being freed, so the object is not freed from within its own hook.
    void OnDisable() override {
        g_Calls.push_back("freer.OnDisable");
        if (StepOut)
            GetTransform().SetParent(nullptr);
        if (OverFrames)
            DestroyOverFrames(Victim);
        else
            DestroyImmediate(Victim);
    }
};

// A hook that frees part of a dying tree, or the tree's root, while the tree's hooks run: every
// hook still runs once, in tree order, and nothing freed is touched again (ASan checks the last).
TEST_F(LifecycleTest, AHookThatFreesPartOfADyingTreeLeavesTheRestOfItsHooksInOrder) {
    struct Case {
        const char* victim;
        bool stepOut;
        bool overFrames;  // the victim put out of play now and freed over the next frames
    };
    // One list serves all four cases. The object a has two components: its Probe logs OnDisable
    // and OnDestroy before Freer's turn comes, so freer.OnDisable stands between a.OnDestroy and
    // b.OnDisable.
    const std::vector<std::string> calls = {"r.OnDisable",     "r.OnDestroy", "a.OnDisable", "a.OnDestroy",
                                            "freer.OnDisable", "b.OnDisable", "b.OnDestroy", "b1.OnDisable",
                                            "b1.OnDestroy",    "c.OnDisable", "c.OnDestroy"};
    const std::vector<Case> cases = {
        {"b", false, false},
        {"r", true, false},
        {"b", false, true},
        {"r", true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.victim) + (test.overFrames ? " over frames" : " at once"));
        auto make = [](const char* name, GameObject* parent) {
            GameObject* go = GameObject::Create(name);
            if (parent != nullptr)
                go->GetTransform().SetParent(&parent->GetTransform());
            go->AddComponent<Probe>()->Tag = name;
            return go;
        };
        GameObject* r = make("r", nullptr);
        GameObject* a = make("a", r);
        GameObject* b = make("b", r);
        GameObject* b1 = make("b1", b);
        GameObject* c = make("c", r);
        auto* freer = a->AddComponent<Freer>();
        freer->Victim = std::string(test.victim) == "r" ? r : b;
        freer->StepOut = test.stepOut;
        freer->OverFrames = test.overFrames;
        // a is watched apart from the others: r, b, b1 and c must be gone in each case, while a
        // survives if it stepped out, and is then destroyed below so that it does not stay for the
        // next case.
        const std::vector<Ref<GameObject>> tree{r, b, b1, c};
        const Ref<GameObject> stepped(a);
        g_Calls.clear();
        DestroyImmediate(r);
        EXPECT_EQ(g_Calls, calls);
        for (const Ref<GameObject>& ref : tree)
            EXPECT_FALSE(ref);
        EXPECT_EQ(bool(stepped), test.stepOut);
        if (stepped)
            DestroyImmediate(a);
        Frames(2);  // frees what was put out of play over frames, once
    }
}

class AwakeFreer : public Behaviour {
    POLYPOD_COMPONENT(AwakeFreer)
public:
    GameObject* Victim = nullptr;
    void Awake() override { DestroyImmediate(Victim); }
};

// A hook that frees an object of a tree that is waking: the rest wakes, the freed one is skipped.
TEST_F(LifecycleTest, AnAwakeThatFreesALaterObjectOfAWakingTreeLeavesTheRestWaking) {
    GameObject* r = GameObject::Create("r");
    // Off while the tree is built, so that AwakeFreer gets its Victim before it wakes. On an
    // active object Awake would run inside AddComponent, with Victim still null.
    r->SetActive(false);
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "b1", "c"}) {
        GameObject* go = GameObject::Create(name);
        // kids[1] is b, already in the list when b1 is made, so freeing b has to take b1 along.
        // Comparing with a std::string compares the text, not two pointers.
        go->GetTransform().SetParent(&(name == std::string("b1") ? kids[1] : r)->GetTransform());
        go->AddComponent<Probe>()->Tag = name;
        kids.push_back(go);
    }
    // Comes second on a, so a's Probe logs both its lines before b is freed. b has not woken by
    // then and logs no OnDisable or OnDestroy either.
    kids[0]->AddComponent<AwakeFreer>()->Victim = kids[1];
    const Ref<GameObject> b(kids[1]);
    g_Calls.clear();
    r->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_FALSE(b);
}

class Adder : public Behaviour {
    POLYPOD_COMPONENT(Adder)
public:
    GameObject* Target = nullptr;
    void OnDisable() override { Target->AddComponent<Probe>()->Tag = "late"; }
};

// A component a hook adds to an object of the dying tree that had none dies with the tree.
TEST_F(LifecycleTest, AComponentAddedByADyingHookDiesWithTheTree) {
    GameObject* r = GameObject::Create("r");
    GameObject* bare = GameObject::Create("bare");
    bare->GetTransform().SetParent(&r->GetTransform());
    // On the root, so its OnDisable runs before the pass gets to bare. bare has no component at
    // that point; the pass must look at what it holds on arrival, not at what was there when the
    // destroy began.
    r->AddComponent<Adder>()->Target = bare;
    g_Calls.clear();
    DestroyImmediate(r);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.OnDisable", "late.OnDestroy"}))
        << "it wakes as it is added (its tag set after), and dies in the same pass";
}

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveObjects) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Probe>();
    // Switched off after its Probe has woken, so the search must go by whether the object is
    // active now.
    b->SetActive(false);
    auto found = FindObjectsOfType<Probe>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->GetGameObject(), a);
}

// Kept objects first, then the scene's roots in order, each tree depth first with an object's
// components in order; nothing under an inactive object, even when it is active itself.
TEST_F(LifecycleTest, FindObjectsOfTypeWalksKeptThenSceneRootsDepthFirst) {
    auto make = [](const char* name, GameObject* parent, int probes) {
        GameObject* go = GameObject::Create(name);
        if (parent != nullptr)
            go->GetTransform().SetParent(&parent->GetTransform());
        for (int i = 0; i < probes; ++i)
            go->AddComponent<Probe>()->Tag = std::string(name) + std::to_string(i);
        return go;
    };
    GameObject* a = make("a", nullptr, 1);
    GameObject* off = make("off", a, 0);
    make("under", off, 1);
    off->SetActive(false);
    make("two", a, 2);
    make("b", nullptr, 1);
    GameObject* kept = make("kept", nullptr, 0);
    make("inKept", kept, 1);
    // kept is created last, and still inKept0 heads the list, so the order is not that of
    // creation. Once kept is destroyed, the first hit is a0, from the scene's first root.
    DontDestroyOnLoad(kept);

    std::vector<std::string> order;
    for (Probe* p : FindObjectsOfType<Probe>())
        order.push_back(p->Tag);
    EXPECT_EQ(order, (std::vector<std::string>{"inKept0", "a0", "two0", "two1", "b0"}));
    ASSERT_NE(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>()->Tag, "inKept0");
    DestroyImmediate(kept);
    EXPECT_EQ(FindObjectOfType<Probe>()->Tag, "a0");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    // Half a second at 1/60 s a frame is 30 frames: the object is still there after 29 and gone
    // after the next one.
    Destroy(go, 0.5f);
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
