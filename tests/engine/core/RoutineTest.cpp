/*
 * Checks how coroutines run on a component: a routine runs at once up to its first wait, then goes
 * on in later frames until it ends, throws or is stopped. The routines append steps to a Trace,
 * often with the frame number, and the tests compare those steps after a set number of frames.
 * SetUp runs no frame, so counting starts at 1 and a wait of 30 frames ends in frame 30. The tests
 * cover scaled and real time, nested routines, exceptions, the ways a routine gets stopped, and
 * file reads.
 */
#include <filesystem>
#include <fstream>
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

class Host : public Behaviour {
    POLYPOD_COMPONENT(Host)
};

// Routines hold a plain pointer to it, so it has to outlive the routine that writes to it.
struct Trace {
    std::vector<std::string> steps;
};

Routine Waits(Trace* trace, float seconds, bool realtime) {
    trace->steps.push_back("begin");
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    trace->steps.push_back("end@" + std::to_string(Time::GetFrameCount()));
}

Routine Child(Trace* trace) {
    trace->steps.push_back("child");
    co_await NextFrame{};
    trace->steps.push_back("child-done@" + std::to_string(Time::GetFrameCount()));
}

Routine Parent(Trace* trace) {
    trace->steps.push_back("parent");
    co_await Child(trace);
    trace->steps.push_back("parent-done@" + std::to_string(Time::GetFrameCount()));
}

// Waits a frame first, so the exception is raised while the frame runs and not inside
// StartCoroutine.
Routine Throws(Trace* trace) {
    co_await NextFrame{};
    trace->steps.push_back("before-throw");
    throw std::runtime_error("boom");
}

Routine CatchesChild(Trace* trace) {
    try {
        co_await Throws(trace);
    } catch (const std::runtime_error& e) {
        trace->steps.push_back(std::string("caught ") + e.what());
    }
}

Routine Ticks(Trace* trace) {
    for (;;) {
        trace->steps.push_back("tick");
        co_await NextFrame{};
    }
}

class RoutineTest : public testing::EngineTest {
protected:
    Host* host = nullptr;
    Trace trace;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenAfterUpdate) {
    host->StartCoroutine(Waits(&trace, 0.5f, false));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin"}));
    Frames(29);
    EXPECT_EQ(trace.steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(trace.steps.back(), "end@30") << "30 frames of 1/60 s are half a second";
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealtimeWaits) {
    Trace real;
    host->StartCoroutine(Waits(&trace, 0.25f, false));
    host->StartCoroutine(Waits(&real, 0.25f, true));
    // Scaled time stands still for the next 60 frames, so the scaled wait gains nothing and needs
    // its full 0.25 s x 60 = 15 frames afterwards. The realtime wait ends in frame 15 regardless.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(trace.steps.size(), 1u) << "scaled wait must not finish at time scale 0";
    ASSERT_EQ(real.steps.size(), 2u);
    EXPECT_EQ(real.steps.back(), "end@15");
    Time::SetTimeScale(1);
    Frames(15);
    EXPECT_EQ(trace.steps.size(), 2u);
}

TEST_F(RoutineTest, AwaitingANestedRoutineResumesWhenItEnds) {
    host->StartCoroutine(Parent(&trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent", "child"}));
    Frames(1);
    // The child's end resumes the parent in the same frame, so both lines carry number 1.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent", "child", "child-done@1", "parent-done@1"}));
}

TEST_F(RoutineTest, ChildFailureSurfacesInParent) {
    host->StartCoroutine(CatchesChild(&trace));
    Frames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"before-throw", "caught boom"}));
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(RoutineTest, UncaughtFailureIsLoggedAndTheGameGoesOn) {
    host->StartCoroutine(Throws(&trace));
    host->StartCoroutine(Ticks(&trace));
    Frames(3);
    EXPECT_TRUE(LogHas("boom"));
    // One tick at the start plus one in each of three frames: the failed routine, started first,
    // does not hold up the other.
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "tick"), 4);
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
    RoutineHandle h = host->StartCoroutine(Ticks(&trace));
    Frames(2);
    host->StopCoroutine(h);
    Frames(2);
    // One tick at the start and two from the frames before the stop. Each of the two later starts
    // ticks once before StopAllCoroutines, which makes five.
    EXPECT_EQ(trace.steps.size(), 3u);
    host->StartCoroutine(Ticks(&trace));
    host->StartCoroutine(Ticks(&trace));
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(trace.steps.size(), 5u);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    GameObject* parent = GameObject::Create("parent");
    host->GetTransform().SetParent(&parent->GetTransform());
    host->StartCoroutine(Ticks(&trace));
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(2);
    EXPECT_EQ(trace.steps.size(), 1u) << "deactivating an ancestor stops the routine";

    host->StartCoroutine(Ticks(&trace));
    // Two ticks stand at this point, one from each start. A routine still gets its step in the
    // frame its object dies, which makes three.
    Destroy(parent);
    Frames(3);
    EXPECT_EQ(trace.steps.size(), 3u) << "one tick at start, one in the frame of the destroy";
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsRoutinesRunning) {
    host->StartCoroutine(Ticks(&trace));
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(trace.steps.size(), 3u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    host->GetGameObject().SetActive(false);
    // The empty trace also shows that calling Ticks does not run its body; only a successful start
    // does.
    EXPECT_FALSE(host->StartCoroutine(Ticks(&trace)));
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_TRUE(LogHas("inactive"));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    // Takes pointers as parameters because a coroutine keeps its parameters in its own frame,
    // while a lambda's captures stay in the lambda object.
    auto routine = [](Trace* t, bool* f) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        t->steps.push_back("done@" + std::to_string(Time::GetFrameCount()));
    };
    host->StartCoroutine(routine(&trace, &flag));
    EXPECT_TRUE(trace.steps.empty());
    Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"done@1"}));
}

// The path is taken by value, since the caller passes a temporary that is gone before the routine
// resumes. A failed read does not throw; it is told by HasError.
Routine ReadFile(Trace* trace, std::string path) {
    FileReadRequest request = Application::ReadFileAsync(path);
    co_await request;
    trace->steps.push_back(request.HasError() ? "error: " + request.GetError()
                                              : "bytes: " + request.GetBytes());
}

TEST_F(RoutineTest, AsyncFileReadDeliversBytesOrError) {
    std::string file = ::testing::TempDir() + "/polypod_read_test.bin";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read.
    std::ofstream(file) << "hello";
    host->StartCoroutine(ReadFile(&trace, file));
    host->StartCoroutine(ReadFile(&trace, file + ".missing"));
    EXPECT_TRUE(trace.steps.empty()) << "a read completes in a later frame";
    Frames(1);
    ASSERT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[0], "bytes: hello");
    EXPECT_EQ(trace.steps[1].rfind("error: ", 0), 0u);
    EXPECT_NE(trace.steps[1].find(".missing"), std::string::npos);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

Routine WaitsOnABigCapture(Trace* trace, std::string label) {
    // A capture too large for std::function's small buffer lives on the heap; the awaitable's
    // temporary must hand it over exactly once.
    std::string a = label + "-a", b = label + "-b";
    auto ready = [trace, a, b] { return a.size() + b.size() > 0 && trace != nullptr; };
    co_await WaitUntil{ready};
    trace->steps.push_back(a + b);
}

TEST_F(RoutineTest, WaitUntilWithALargeCaptureIsSafe) {
    host->StartCoroutine(WaitsOnABigCapture(&trace, "x"));
    Frames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"x-ax-b"}));
}

}  // namespace
}  // namespace engine
