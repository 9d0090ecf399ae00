// The hierarchy versions that let a list of scene objects be kept instead of walked again: every
// change a walk of the scene could see moves the scene's version and the stamp of the root it
// happened under, and nothing moves the stamp of a root whose hierarchy was left alone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class Marker : public Behaviour {
    POLYPOD_COMPONENT(Marker)
};

using HierarchyVersionTest = testing::EngineTest;

TEST_F(HierarchyVersionTest, ChangesMoveTheSceneAndTheirRootsButNoOtherRoot) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* bystander = GameObject::Create("Bystander");
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&a->GetTransform());
    GameObject* second = GameObject::Create("Second");
    second->GetTransform().SetParent(&a->GetTransform());

    struct Case {
        const char* change;
        std::function<void()> apply;
        GameObject* moved;      // a root whose stamp must move
        GameObject* alsoMoved;  // the other root of a move between them, else null
    };
    const Case cases[] = {
        {"reparent to another root", [&] { child->GetTransform().SetParent(&b->GetTransform()); }, a, b},
        {"back again", [&] { child->GetTransform().SetParent(&a->GetTransform()); }, b, a},
        {"sibling order", [&] { second->GetTransform().SetAsFirstSibling(); }, a, nullptr},
        {"a component added", [&] { child->AddComponent<Marker>(); }, a, nullptr},
        {"a component destroyed", [&] { Destroy(child->GetComponent<Marker>()); }, a, nullptr},
        {"the destroy carried out", [] { Engine::StepFrames(1); }, a, nullptr},
        {"a copy under a root", [&] { Instantiate(*second, &b->GetTransform()); }, b, nullptr},
        {"a child destroyed at once", [&] { DestroyImmediate(second); }, a, nullptr},
    };
    for (const Case& c : cases) {
        const uint64_t scene = GetHierarchyVersion();
        const uint64_t moved = c.moved->GetHierarchyVersion();
        const uint64_t also = c.alsoMoved ? c.alsoMoved->GetHierarchyVersion() : 0;
        const uint64_t still = bystander->GetHierarchyVersion();
        c.apply();
        EXPECT_NE(GetHierarchyVersion(), scene) << c.change;
        EXPECT_NE(c.moved->GetHierarchyVersion(), moved) << c.change;
        if (c.alsoMoved) {
            EXPECT_NE(c.alsoMoved->GetHierarchyVersion(), also) << c.change;
        }
        EXPECT_EQ(bystander->GetHierarchyVersion(), still) << c.change;
    }

    // Moving things and switching them off is not a change of the hierarchy.
    const uint64_t scene = GetHierarchyVersion();
    a->GetTransform().SetPosition(Vector3(1, 2, 3));
    child->SetActive(false);
    Engine::StepFrames(2);
    EXPECT_EQ(GetHierarchyVersion(), scene);
}

TEST_F(HierarchyVersionTest, StampsAreUniqueSoAFreshRootNeverPassesForAFreedOne) {
    GameObject* first = GameObject::Create("First");
    const uint64_t stamp = first->GetHierarchyVersion();
    DestroyImmediate(first);
    GameObject* next = GameObject::Create("Next");  // may well take the freed address
    EXPECT_NE(next->GetHierarchyVersion(), stamp);
    const uint64_t before = GetHierarchyVersion();
    Engine::Reset();
    EXPECT_GT(GetHierarchyVersion(), before);  // a reset never takes the version back
}

}  // namespace
}  // namespace engine
