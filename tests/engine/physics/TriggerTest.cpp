// Trigger enter/exit delivery: who gets callbacks, how many, and what switching off does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Moves kinematic boxes into and out of triggers and counts the callbacks that reach both sides.
// Box attaches a Counter to what it builds, so a test can compare the trigger's view of a contact
// with the mover's. Tests set a position, run frames so that the contact can be detected and
// delivered, and then read the counters. Enters and exits need not pair up: a collider that is
// switched off, deactivated or destroyed while inside leaves without an exit.
struct Counter final : Behaviour {
    POLYPOD_COMPONENT(Counter)
    int enters = 0, exits = 0;
    // Makes the object switch off its own collider while its enter callback is still running.
    bool disableOnEnter = false;
    void OnTriggerEnter(Collider&) override {
        ++enters;
        if (disableOnEnter)
            GetComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// Notes the names of the objects met, in order of arrival. The test owns the vector and must set
// the pointer before the first contact, because the callback writes through it directly.
struct Recorder final : Behaviour {
    POLYPOD_COMPONENT(Recorder)
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back(other.GetGameObject().GetName()); }
};

class TriggerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsComponents();
    }
    static GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        go->AddComponent<Counter>();
        return go;
    }
    static GameObject* KinematicMover(Vector3 pos) {
        GameObject* go = Box("Mover", pos, Vector3(1.0f), false);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go;
    }
};

TEST_F(TriggerTest, KinematicBodyCrossingATriggerGetsOneEnterAndOneExit) {
    GameObject* gate = Box("Gate", Vector3(0, 0, 0), Vector3(4, 2, 1), true);
    GameObject* mover = KinematicMover(Vector3(0, 0, -5));
    // Goes from z = -5 to z = 5 in steps of 0.1. The boxes overlap while z is within 0.5 + 0.5 = 1
    // of the gate, roughly steps 40 to 60, so about twenty frames of contact must still give a
    // single enter.
    for (int i = 0; i <= 100; ++i) {
        mover->GetTransform().SetPosition(Vector3(0, 0, -5 + i * 0.1f));
        Frames(1);
    }
    for (GameObject* go : {gate, mover}) {
        EXPECT_EQ(go->GetComponent<Counter>()->enters, 1) << go->GetName();
        EXPECT_EQ(go->GetComponent<Counter>()->exits, 1) << go->GetName();
    }
}

TEST_F(TriggerTest, ARigidbodyOnAParentCountsAndHearsItsChildsContacts) {
    GameObject* gate = Box("Gate", Vector3(0), Vector3(2.0f), true);
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* bodyCounter = body->AddComponent<Counter>();
    GameObject* foot = Box("Foot", Vector3(0, 0, -5), Vector3(0.5f), false);
    // The foot has the collider and the body has the Rigidbody. With the foot 5 behind its parent,
    // moving the body to z = 5 brings the foot to the gate at the origin.
    foot->GetTransform().SetParent(&body->GetTransform());
    Frames(2);
    body->GetTransform().SetPosition(Vector3(0, 0, 5));
    Frames(2);
    EXPECT_EQ(gate->GetComponent<Counter>()->enters, 1);
    EXPECT_EQ(foot->GetComponent<Counter>()->enters, 1);
    // The parent has no collider of its own and hears the contact through its child.
    EXPECT_EQ(bodyCounter->enters, 1);
}

// Throws a plain int on enter and a std::exception on exit, so that both kinds of handler are
// exercised.
struct Raiser final : Behaviour {
    POLYPOD_COMPONENT(Raiser)
    void OnTriggerEnter(Collider&) override { throw 7; }  // not a std::exception
    void OnTriggerExit(Collider&) override { throw std::runtime_error("exit broke"); }
};

TEST_F(TriggerTest, ThrowingCallbacksAreLoggedAndTheOtherSideStillHearsTheContact) {
    GameObject* gate = Box("Gate", Vector3(0), Vector3(2.0f), true);
    // Sits beside the gate's Counter, which must still receive both callbacks.
    gate->AddComponent<Raiser>();
    GameObject* mover = KinematicMover(Vector3(0, 0, -5));
    Frames(2);
    mover->GetTransform().SetPosition(Vector3(0));
    Frames(2);
    mover->GetTransform().SetPosition(Vector3(0, 0, 5));
    Frames(2);
    // An int carries no message, so the log falls back to a fixed text, while the exit line below
    // shows the text of the exception.
    EXPECT_TRUE(LogHas("Exception in Raiser.OnTriggerEnter on 'Gate': unknown exception"));
    EXPECT_TRUE(LogHas("Exception in Raiser.OnTriggerExit on 'Gate': exit broke"));
    for (GameObject* go : {gate, mover}) {
        EXPECT_EQ(go->GetComponent<Counter>()->enters, 1) << go->GetName();
        EXPECT_EQ(go->GetComponent<Counter>()->exits, 1) << go->GetName();
    }
}

TEST_F(TriggerTest, OverlapWithoutAnyRigidbodyGivesNoEvents) {
    GameObject* a = Box("A", Vector3(0), Vector3(2.0f), true);
    GameObject* b = Box("B", Vector3(0.5f, 0, 0), Vector3(2.0f), false);
    Frames(10);
    // Separating the boxes gives an exit its chance to appear as well.
    b->GetTransform().SetPosition(Vector3(10, 0, 0));
    Frames(10);
    EXPECT_EQ(a->GetComponent<Counter>()->enters + a->GetComponent<Counter>()->exits, 0);
    EXPECT_EQ(b->GetComponent<Counter>()->enters + b->GetComponent<Counter>()->exits, 0);
}

TEST_F(TriggerTest, TriggerDisabledInItsOwnEnterGetsNoSecondEnterAndNoExit) {
    GameObject* item = Box("Item", Vector3(0), Vector3(2.0f), true);
    item->GetComponent<Counter>()->disableOnEnter = true;
    // Two colliders of one body enter at the same step.
    GameObject* mover = KinematicMover(Vector3(0, 0, -5));
    // The sphere fits inside the mover's unit box, so one move brings two colliders of the same
    // body into the item.
    mover->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Frames(2);
    mover->GetTransform().SetPosition(Vector3(0));
    Frames(2);
    mover->GetTransform().SetPosition(Vector3(0, 0, 5));
    Frames(2);
    EXPECT_EQ(item->GetComponent<Counter>()->enters, 1);
    EXPECT_EQ(item->GetComponent<Counter>()->exits, 0);
    // The item turned itself off during the first contact, so the second collider's contact is not
    // delivered to the mover either.
    EXPECT_EQ(mover->GetComponent<Counter>()->enters, 1);
}

TEST_F(TriggerTest, LeavingTheWorldInsideATriggerSendsNoExit) {
    struct Case {
        const char* name;
        void (*leave)(GameObject& mover);
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject& m) { m.SetActive(false); }},
        {"collider disabled", [](GameObject& m) { m.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"collider destroyed", [](GameObject& m) { Destroy(m.GetComponent<BoxCollider>()); }},
        {"object destroyed", [](GameObject& m) { Destroy(&m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = Box("Zone", Vector3(0), Vector3(4.0f), true);
        GameObject* mover = KinematicMover(Vector3(0));
        Frames(2);
        // Proves that the contact existed, since otherwise the absence of an exit would show
        // nothing.
        ASSERT_EQ(zone->GetComponent<Counter>()->enters, 1);
        c.leave(*mover);
        Frames(5);
        EXPECT_EQ(zone->GetComponent<Counter>()->exits, 0);
        EXPECT_EQ(zone->GetComponent<Counter>()->enters, 1);
        DestroyImmediate(zone);
        // The mover may have been destroyed by its case, so it is looked up by name instead of
        // through the old pointer.
        if (GameObject* left = GameObject::Find("Mover"))
            DestroyImmediate(left);
    }
}

TEST_F(TriggerTest, ReactivatedInsideATriggerEntersAgain) {
    GameObject* zone = Box("Zone", Vector3(0), Vector3(4.0f), true);
    GameObject* mover = KinematicMover(Vector3(0));
    Frames(2);
    mover->SetActive(false);
    Frames(2);
    mover->SetActive(true);
    Frames(2);
    // Deactivation forgets the contact silently, so coming back counts as a new enter with no exit
    // in between.
    EXPECT_EQ(zone->GetComponent<Counter>()->enters, 2);
    EXPECT_EQ(zone->GetComponent<Counter>()->exits, 0);
}

TEST_F(TriggerTest, EventsArriveInCreationOrder) {
    std::vector<std::string> order;
    // The names are deliberately out of alphabetical order, so sorting by name could not pass for
    // creation order.
    std::vector<std::string> names = {"T3", "T1", "T2"};
    for (const std::string& n : names)
        Box(n.c_str(), Vector3(0), Vector3(1.0f), true);
    GameObject* mover = KinematicMover(Vector3(0, 0, -9));
    mover->AddComponent<Recorder>()->log = &order;
    Frames(1);
    mover->GetTransform().SetPosition(Vector3(0));
    // The three triggers share one position, so the mover meets them in the same step and only the
    // delivery order can separate them.
    Frames(1);
    EXPECT_EQ(order, names);
}

}  // namespace
}  // namespace engine
