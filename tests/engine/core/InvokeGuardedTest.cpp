// Whatever a component hook throws, standard or not, is logged with the hook's name and the frame
// goes on for everything else.
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Objects.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Throws from one chosen component hook at a time and checks that the engine logs it and keeps
// running the other objects. A test names the hook in ThrowIn and picks the kind of exception with
// Standard; every hook here passes its own name to Maybe, which throws on a match. A Ticker
// alongside counts its updates, to show that no frame was cut short. The last test calls
// ExceptionText and InvokeGuarded directly.
class Thrower : public Behaviour {
    POLYPOD_COMPONENT(Thrower)
public:
    std::string ThrowIn;
    bool Standard = true;

    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void Update() override { Maybe("Update"); }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }

private:
    // The text must match the method's name exactly, as the test also looks for it in the log.
    void Maybe(const char* hook) {
        if (ThrowIn != hook)
            return;
        if (Standard)
            throw std::runtime_error("boom");
        throw 42;  // not a std::exception
    }
};

// The bystander: its count falls behind if a throw elsewhere ends a frame early.
class Ticker : public Behaviour {
    POLYPOD_COMPONENT(Ticker)
public:
    int Updates = 0;
    void Update() override { ++Updates; }
};

using InvokeGuardedTest = testing::EngineTest;

TEST_F(InvokeGuardedTest, AnyThrowFromAHookIsLoggedWithItsNameAndTheFrameGoesOn) {
    for (const char* hook :
         {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
        for (bool standard : {true, false}) {
            SCOPED_TRACE(std::string(hook) + (standard ? " std::exception" : " int"));
            Log::ClearCaptured();
            Ticker* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
            GameObject* go = GameObject::Create("T");
            // Kept inactive until the fields are set; otherwise Awake and OnEnable would run
            // before ThrowIn names them.
            go->SetActive(false);
            auto* thrower = go->AddComponent<Thrower>();
            thrower->ThrowIn = hook;
            thrower->Standard = standard;
            go->SetActive(true);
            // Covers the start and update hooks; switching off and destroying below bring on
            // OnDisable and OnDestroy.
            Frames(3);
            go->SetActive(false);
            Destroy(go);
            Frames(1);
            EXPECT_TRUE(LogHas(std::string("Exception in Thrower.") + hook +
                               " on 'T': " + (standard ? "boom" : "unknown exception")));
            // At least one, not exactly one, because a hook such as Update can throw again in a
            // later frame.
            EXPECT_GE(LogErrors(), 1);
            // Three frames with the thrower active and one to carry out its destruction.
            EXPECT_EQ(ticker->Updates, 4) << "the other behaviour missed an update";
            // The next round makes its own Ticker, so this one is removed with a frame to complete
            // it.
            Destroy(&ticker->GetGameObject());
            Frames(1);
        }
    }
}

TEST_F(InvokeGuardedTest, TheExceptionTextNamesWhatWasThrown) {
    const struct {
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(std::logic_error("bad state")), "bad state"},
        {std::make_exception_ptr(42), "unknown exception"},
        {nullptr, "no exception"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionText(c.error), c.text);
    int contextBuilt = 0;
    // The second function would raise the counter if it were called, so a count of 0 shows the
    // message was not built.
    EXPECT_TRUE(InvokeGuarded([] {}, [&] { return std::to_string(++contextBuilt); }));
    EXPECT_EQ(contextBuilt, 0) << "the context is built only for a failure";
    EXPECT_FALSE(InvokeGuarded([] { throw 'x'; }, [] { return std::string("ctx: "); }));
    EXPECT_TRUE(LogHas("ctx: unknown exception"));
}

}  // namespace
}  // namespace engine
