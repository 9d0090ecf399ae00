/*
 * Checks the event dispatcher through the order in which its listeners run. Small recording
 * objects append their names to one shared list, so a single comparison shows who ran, how often
 * and in what order. Handlers also change the dispatcher while a trigger is under way: they remove
 * themselves, add others, drop the whole entry or throw. The dispatcher's registrations are static
 * and outlast a test, so the fixture clears them on both sides of each one.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/foundation/EvtDispatcher.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

// Records each call under its name in a list it doesn't own. A handler's variants differ only in
// what they do to the dispatcher after recording, so the name is in the list even when the handler
// then throws or removes its own entry.
struct Listener {
    std::string name;
    Calls* calls = nullptr;
    // The event that the self-changing handlers act on. It must be the one they're registered for,
    // or they would alter another event's list.
    Events evt = Events::OnMoneyChange;
    // Must be set before AddOther runs, since a callback is built on it.
    Listener* addDuringPass = nullptr;

    void Handle(const ObjectArray&) { calls->push_back(name); }
    void Other(const ObjectArray&) { calls->push_back(name + "-other"); }
    void RemoveSelf(const ObjectArray&) {
        calls->push_back(name);
        EvtDispatcher::RemoveListener(evt, Callback(this, &Listener::RemoveSelf));
    }
    void AddOther(const ObjectArray&) {
        calls->push_back(name);
        EvtDispatcher::AddListener(evt, Callback(addDuringPass, &Listener::Handle));
    }
    void Throw(const ObjectArray&) {
        calls->push_back(name);
        throw std::runtime_error("boom");
    }
    void ClearEntry(const ObjectArray&) {
        calls->push_back(name);
        EvtDispatcher::RemoveListener(evt);
    }
};

// An engine component as listener, for the case where the owner is destroyed while still
// registered. It counts in its own field, which can be read only while it lives.
class CountingComponent : public engine::Behaviour {
    POLYPOD_COMPONENT(CountingComponent)
public:
    int calls = 0;
    void Handle(const ObjectArray&) { ++calls; }
};

class EvtDispatcherTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EvtDispatcher::ResetForTests();
    }
    void TearDown() override {
        // Cleared before the engine goes down and before the fixture's listeners are destroyed, so
        // no callback stays behind pointing at them.
        EvtDispatcher::ResetForTests();
        EngineTest::TearDown();
    }
    Calls calls;
    Listener a{"A", &calls};
    Listener b{"B", &calls};
    Listener c{"C", &calls};
    static constexpr Events kEvt = Events::OnMoneyChange;
};

TEST_F(EvtDispatcherTest, CallsLastRegisteredFirst) {
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Handle));
    // Registered for a different event, so a "C" in the list would mean that events share their
    // listeners.
    EvtDispatcher::AddListener(Events::OnAdvanced, Callback(&c, &Listener::Handle));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"B", "A"}));
}

TEST_F(EvtDispatcherTest, CallbacksAreEqualByOwnerAndHandler) {
    EXPECT_TRUE(Callback(&a, &Listener::Handle) == Callback(&a, &Listener::Handle));
    EXPECT_FALSE(Callback(&a, &Listener::Handle) == Callback(&b, &Listener::Handle));
    // The same owner with another method is a different callback; removal by pair relies on this
    // to leave an owner's other handlers in place.
    EXPECT_FALSE(Callback(&a, &Listener::Handle) == Callback(&a, &Listener::Other));
    EXPECT_TRUE(Callback() == Callback());
}

TEST_F(EvtDispatcherTest, DuplicatesRunTwiceAndOneRemovalTakesBoth) {
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Handle));
    // The list is now A, B, A, which reads the same backwards; one removal of A leaves only B.
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"A", "B", "A"}));

    calls.clear();
    EvtDispatcher::RemoveListener(kEvt, Callback(&a, &Listener::Handle));  // rebuilt from the pair
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"B"}));
}

TEST_F(EvtDispatcherTest, EntryOutlivesItsLastCallbackUntilRemovedByEvent) {
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::RemoveListener(kEvt, Callback(&a, &Listener::Handle));
    EXPECT_TRUE(EvtDispatcher::HasEvent(kEvt));
    EXPECT_EQ(EvtDispatcher::GetListenerCount(kEvt), 0);

    EvtDispatcher::Trigger(kEvt);  // an empty list: nothing runs, nothing is logged
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(engine::Log::GetCaptured().empty());

    EvtDispatcher::RemoveListener(kEvt);
    EXPECT_FALSE(EvtDispatcher::HasEvent(kEvt));
    // Removals without an entry or a match are silent.
    EvtDispatcher::RemoveListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::RemoveListener(Events::OnAdvanced);
    EvtDispatcher::Trigger(Events::OnAdvanced);
    EXPECT_FALSE(EvtDispatcher::HasEvent(kEvt));
    EXPECT_TRUE(engine::Log::GetCaptured().empty());
}

TEST_F(EvtDispatcherTest, SelfRemovalDuringPassKeepsTheEarlierListeners) {
    b.evt = kEvt;
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::RemoveSelf));
    EvtDispatcher::AddListener(kEvt, Callback(&c, &Listener::Handle));
    // The pass goes from the back: C, then B, which takes itself out, then A. A was registered
    // before B, so its place doesn't shift when B goes. The second trigger shows that B is really
    // gone.
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
    calls.clear();
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"C", "A"}));
}

TEST_F(EvtDispatcherTest, ListenerAddedDuringPassRunsFromTheNextTrigger) {
    a.addDuringPass = &c;
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::AddOther));
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Handle));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"B", "A"}));
    calls.clear();
    // Without this, the next trigger would add C once more. The list is now B, C, and running from
    // the back gives C, then B.
    EvtDispatcher::RemoveListener(kEvt, Callback(&a, &Listener::AddOther));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"C", "B"}));
}

TEST_F(EvtDispatcherTest, ThrowingHandlerIsLoggedAndTheOthersRun) {
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Throw));
    EvtDispatcher::AddListener(kEvt, Callback(&c, &Listener::Handle));
    // B throws between C and A. The exception is caught for each handler, so A still runs, and the
    // single error carries the event's name and the exception's text.
    EXPECT_NO_THROW(EvtDispatcher::Trigger(kEvt));
    EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
    EXPECT_TRUE(LogHas("Event is Trigger:OnMoneyChange:boom"));
    EXPECT_EQ(LogErrors(), 1);
}

TEST_F(EvtDispatcherTest, NullCallbackIsReportedAndSkipped) {
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::Handle));
    EvtDispatcher::AddListener(kEvt, Callback());
    // The null callback was added last and so comes up first; A running afterwards shows that the
    // pass goes on past it.
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"A"}));
    EXPECT_TRUE(LogHas("evt is NULL!!"));
}

TEST_F(EvtDispatcherTest, HandlersThatShrinkTheListNeverReadPastItsEnd) {
    // Removing the whole entry from inside a pass ends the pass.
    a.evt = kEvt;
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Handle));
    // Added last to run first: B is still waiting when the entry disappears, and must not be
    // called.
    EvtDispatcher::AddListener(kEvt, Callback(&a, &Listener::ClearEntry));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(calls, (Calls{"A"}));
    EXPECT_FALSE(EvtDispatcher::HasEvent(kEvt));

    // RemoveAllListener from inside a pass too.
    calls.clear();
    EvtDispatcher::AddListener(kEvt, Callback(&b, &Listener::Handle));
    // The unary plus turns the lambda into a plain function pointer, giving a callback without an
    // owner. It records nothing, so an empty list means that B never ran.
    EvtDispatcher::AddListener(kEvt,
                               Callback(+[](const ObjectArray&) { EvtDispatcher::RemoveAllListener(); }));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(EvtDispatcher::HasEvent(kEvt));
}

TEST_F(EvtDispatcherTest, CallbacksOfAFreedOwnerAreDroppedUncalled) {
    auto* owner = engine::GameObject::Create("owner")->AddComponent<CountingComponent>();
    auto* keeper = engine::GameObject::Create("keeper")->AddComponent<CountingComponent>();
    EvtDispatcher::AddListener(kEvt, Callback(owner, &CountingComponent::Handle));
    EvtDispatcher::AddListener(kEvt, Callback(keeper, &CountingComponent::Handle));
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(owner->calls, 1);

    engine::Destroy(&owner->GetGameObject());
    Frames(1);  // freed at the end of the frame
    // From here on `owner` dangles and only `keeper` may be read. The count of 1 shows that the
    // dead owner's callback has left the list, without an error being logged.
    EvtDispatcher::Trigger(kEvt);
    EXPECT_EQ(keeper->calls, 2);
    EXPECT_EQ(EvtDispatcher::GetListenerCount(kEvt), 1);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(EvtDispatcherTest, EventNamesFollowTheEnumeration) {
    EXPECT_EQ(GetEventName(Events::None), "None");
    EXPECT_EQ(GetEventName(Events::OnTouchStart), "OnTouchStart");
    EXPECT_EQ(GetEventName(Events::OnBackMainPanel), "OnBackMainPanel");
    EXPECT_EQ(GetEventName(Events::OnRewardADStateChange), "OnRewardADStateChange");
    EXPECT_EQ(GetEventName(Events::ChangeLanguage), "ChangeLanguage");
    // A value without a name comes back as its number in text.
    EXPECT_EQ(GetEventName(static_cast<Events>(99)), "99");
}

}  // namespace
}  // namespace game
