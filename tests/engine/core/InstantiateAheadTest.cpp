// A copy made ahead of its use wakes as a plain Instantiate at the adoption would, and leaves every
// instance id as that Instantiate would have: ids feed seeds and physics pair order.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Compares a copy made early and adopted later with a plain Instantiate at the moment of adoption.
// The fixture builds a small template tree whose components note their Awake in this shared list,
// and the first test gathers ids and wake order into an Outcome for each way. The other tests
// check that a dropped copy uses no ids and that GiveRealIds numbers objects by when they were
// made. Ids are compared as distances from an object made at the start, since the absolute values
// differ between runs.
std::vector<std::string> g_Awake;

// Notes the name of its object on waking, so the list gives both which objects woke and in what
// order.
class Wakes : public Behaviour {
    POLYPOD_COMPONENT(Wakes)
public:
    void Awake() override { g_Awake.push_back(GetGameObject().GetName()); }
};

// Every object's id in the copy (objects and components, depth first), less base.
std::vector<uint64_t> IdsFrom(const GameObject& root, uint64_t base) {
    std::vector<uint64_t> ids{root.GetInstanceID() - base};
    for (const auto& c : root.GetAllComponents())
        ids.push_back(c->GetInstanceID() - base);
    for (Transform* child : root.GetTransform().GetChildren()) {
        // Each child's whole subtree is appended before the next child, which gives the depth
        // first order.
        for (uint64_t id : IdsFrom(child->GetGameObject(), base))
            ids.push_back(id);
    }
    return ids;
}

// Holds plain numbers and names, so it stays valid after the run has destroyed its objects.
struct Outcome {
    uint64_t between = 0;  // the id of an object made after the copy was asked for
    std::vector<uint64_t> copy;
    uint64_t after = 0;
    std::vector<std::string> awake;
};

class InstantiateAheadTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tpl = GameObject::CreateTemplate("Map");
        tpl->AddComponent<Wakes>();
        // Gives Map the children A and B, with A1 under A and B1 under B, each with a Wakes. Two
        // levels and two branches are enough to tell depth first waking (A, A1, B, B1) from level
        // by level (A, B, A1, B1).
        for (const char* name : {"A", "B"}) {
            GameObject* child = GameObject::CreateTemplate(name);
            child->AddComponent<Wakes>();
            child->GetTransform().SetParent(&tpl->GetTransform(), false);
            GameObject* grandchild = GameObject::CreateTemplate(std::string(name) + "1");
            grandchild->AddComponent<Wakes>();
            grandchild->GetTransform().SetParent(&child->GetTransform(), false);
        }
        // Names noted while the template was being built must not count as wakes of a copy.
        g_Awake.clear();
    }
    GameObject* tpl = nullptr;
};

TEST_F(InstantiateAheadTest, AnAdoptedCopyTakesTheIdsAndWakesAsAPlainInstantiateThen) {
    auto run = [&](bool ahead) {
        Outcome out;
        g_Awake.clear();
        GameObject* before = GameObject::Create("Before");
        const uint64_t base = before->GetInstanceID();
        // The early copy is made before Between, so if it took real ids at this point Between
        // would lie further from the base than in the plain run.
        GameObject* copy = ahead ? InstantiateAhead(*tpl) : nullptr;
        EXPECT_TRUE(g_Awake.empty()) << "a copy made ahead sleeps";
        GameObject* between = GameObject::Create("Between");
        out.between = between->GetInstanceID() - base;
        if (ahead) {
            EXPECT_EQ(GameObject::Find("Map"), nullptr) << "not in the scene before its adoption";
            // Adoption stands exactly where the plain run calls Instantiate; the ids and wakes are
            // compared from this point on.
            AdoptCopy(*copy);
        } else {
            copy = Instantiate(*tpl);
        }
        EXPECT_NE(GameObject::Find("Map"), nullptr);
        out.copy = IdsFrom(*copy, base);
        GameObject* after = GameObject::Create("After");
        out.after = after->GetInstanceID() - base;
        out.awake = g_Awake;
        // The plain run's copy must be gone before the second run, which expects to find no Map
        // until its own copy is adopted.
        for (GameObject* go : {before, between, copy, after})
            DestroyImmediate(go);
        return out;
    };
    const Outcome plain = run(false);
    const Outcome ahead = run(true);
    EXPECT_EQ(ahead.between, plain.between);
    EXPECT_EQ(ahead.copy, plain.copy);
    EXPECT_EQ(ahead.after, plain.after);
    EXPECT_EQ(ahead.awake, plain.awake);
    // Equality alone would also hold if neither copy woke, so the order is spelled out once.
    EXPECT_EQ(plain.awake, (std::vector<std::string>{"Map", "A", "A1", "B", "B1"}));
}

TEST_F(InstantiateAheadTest, ACopyDroppedBeforeItsAdoptionUsesNoIds) {
    // Returns how far apart two objects lie in the numbering, with or without an early copy made
    // and destroyed between them.
    auto gap = [&](bool copyAhead) {
        const uint64_t before = GameObject::Create("Before")->GetInstanceID();
        if (copyAhead)
            DestroyImmediate(InstantiateAhead(*tpl));
        return GameObject::Create("After")->GetInstanceID() - before;
    };
    EXPECT_EQ(gap(true), gap(false));
}

// Ids are handed out in the order the objects were made, whatever the order of the trees and of
// their children by then (props made later laid first, roots listed in any order).
TEST_F(InstantiateAheadTest, RealIdsFollowTheOrderObjectsWereMadeIn) {
    struct Case {
        const char* what;
        bool reverseRoots;
        bool laterChildFirst;
    };
    const Case cases[] = {
        {"trees in the order made", false, false},
        {"roots listed last made first", true, false},
        {"a child made later moved before its elder siblings", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        // The expected numbering: the object at index i must end up with the id `next + i`.
        std::vector<Object*> made;  // in the order they were made
        // Records an object and the components it has at this moment; one added later has to be
        // recorded separately.
        auto note = [&made](GameObject* go) {
            made.push_back(go);
            for (const auto& comp : go->GetAllComponents())
                made.push_back(comp.get());
            return go;
        };
        std::vector<GameObject*> roots;
        {
            // The trees are built while this object lives. It ends with the block, before real ids
            // are given and before the ordinary object below is made.
            MakingAhead ahead;
            GameObject* first = note(GameObject::CreateTemplate("First"));
            note(GameObject::CreateTemplate("Elder"))
                ->GetTransform()
                .SetParent(&first->GetTransform(), false);
            GameObject* second = note(GameObject::CreateTemplate("Second"));
            GameObject* late = note(GameObject::CreateTemplate("Late"));
            late->AddComponent<Wakes>();
            // Late was noted before it got its Wakes, so the new component, last in its list, is
            // added by hand.
            made.push_back(late->GetAllComponents().back().get());
            late->GetTransform().SetParent(&first->GetTransform(), false);
            if (c.laterChildFirst)
                late->GetTransform().SetAsFirstSibling();
            roots = c.reverseRoots ? std::vector<GameObject*>{second, first}
                                   : std::vector<GameObject*>{first, second};
        }
        // Made outside the block, so its Transform's id shows where the numbering stands, and the
        // next id should go to First.
        GameObject* before = GameObject::CreateTemplate("Before");
        const uint64_t next = before->GetTransform().GetInstanceID() + 1;
        // Nine entries are expected in a row: two each for First, Elder and Second, then Late with
        // its Transform and Wakes. First gets `next` even when the list passed in is {second,
        // first}.
        GiveRealIds(roots);
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i]->GetInstanceID(), next + i) << c.what << ", object " << i;
        for (GameObject* go : {roots[0], roots[1], before})
            DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace engine
