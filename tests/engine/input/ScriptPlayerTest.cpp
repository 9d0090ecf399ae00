/*
 * Plays short input scripts against a running engine and checks their effect on pointer, keys,
 * focus, quitting and screenshots. Advance is called before each engine step: it feeds the input
 * for that frame and tells whether the script is still running. Play repeats this pair and records
 * the pointer after each step, so index i of its result is frame i of the script. Script
 * coordinates are fractions of the screen, which the fixture sets to 540 by 960. The element
 * locator and the focus list outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// The primary pointer after one step. down and up mark the frame of the change, while held spans
// the whole press.
struct Sample {
    bool held, down, up;
    Vector2 position;
};

// Focus calls in the order they arrive. It is global because AddComponent creates the probe
// without a way to hand it a list.
std::vector<bool> g_Focus;

class FocusProbe : public Behaviour {
    POLYPOD_COMPONENT(FocusProbe)
public:
    void OnApplicationFocus(bool focused) override { g_Focus.push_back(focused); }
};

// Activates the object named by Target at its Nth Update.
class Activator : public Behaviour {
    POLYPOD_COMPONENT(Activator)
public:
    // Not owned; must be set before the chosen Update comes.
    GameObject* Target = nullptr;
    int AtUpdate = 10;
    int Updates = 0;
    void Update() override {
        // Counts first and compares for equality, so the object is activated once, at the tenth
        // Update by default, and is not forced active again later.
        if (++Updates == AtUpdate)
            Target->SetActive(true);
    }
};

class ScriptPlayerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
        ScriptPlayer::SetElementLocator({});
        g_Focus.clear();
    }
    void TearDown() override {
        // A test's locator may capture locals of the test body by reference, so it must not
        // outlive the test.
        ScriptPlayer::SetElementLocator({});
        EngineTest::TearDown();
    }

    // Plays the script as a shell does, one Advance before each frame, sampling the primary
    // pointer as the game sees it after each frame.
    std::vector<Sample> Play(ScriptPlayer& player, size_t maxFrames = 2000) {
        std::vector<Sample> samples;
        // The frame limit is tested first, so a script that does not end stops after maxFrames
        // steps without another Advance. The Advance that reports the end adds no sample, which
        // makes the result's size the number of frames the script took.
        while (samples.size() < maxFrames && player.Advance() == ScriptStatus::Running) {
            Engine::Step(1.0f / 60.0f);
            samples.push_back(Sample{Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                                     Input::GetMouseButtonUp(0), Input::GetMousePosition()});
            // Checked after the sample is stored, so the frame that asked to quit is counted.
            if (Application::IsQuitRequested())
                break;
        }
        return samples;
    }

    ScriptPlayer Load(const std::string& text) {
        ScriptPlayer player;
        // A failed load is reported, but the player is still returned and the test goes on with
        // it.
        EXPECT_TRUE(player.Load(text, "t.script")) << player.GetError();
        return player;
    }
};

TEST_F(ScriptPlayerTest, PointerCommandsTakeOneFrameEachInPixels) {
    ScriptPlayer p = Load("down 0.5 0.25\nmove 1 1\nup\n");
    std::vector<Sample> s = Play(p);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(s[0].held && s[0].down && !s[0].up);
    // 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(s[0].position, Vector2(270.0f, 240.0f));
    EXPECT_TRUE(s[1].held && !s[1].down);
    // A fraction of 1 maps to the full width and height, not to the last pixel.
    EXPECT_EQ(s[1].position, Vector2(540.0f, 960.0f));
    EXPECT_TRUE(!s[2].held && s[2].up);
    // up takes no coordinates, so the release happens where the last move left the pointer.
    EXPECT_EQ(s[2].position, Vector2(540.0f, 960.0f));
    EXPECT_EQ(p.GetStatus(), ScriptStatus::Finished);
    EXPECT_EQ(p.GetExitCode(), 0);
}

TEST_F(ScriptPlayerTest, DragInterpolatesOverItsSeconds) {
    ScriptPlayer p = Load("drag 0 0.5 1 0.5 0.5\n");
    std::vector<Sample> s = Play(p);
    // Down at the start, a move each frame for 0.5 s (30 frames), the release at the end point.
    ASSERT_EQ(s.size(), 31u);
    EXPECT_TRUE(s[0].down);
    EXPECT_EQ(s[0].position, Vector2(0.0f, 480.0f));
    // Stops at 29 because sample 30 is the release. Each frame moves 540 / 30 = 18 pixels, so
    // sample 10 is at x = 180.
    for (size_t i = 1; i < 30; ++i) {
        EXPECT_TRUE(s[i].held) << i;
        EXPECT_NEAR(s[i].position.x, 540.0f * static_cast<float>(i) / 30.0f, 0.01f) << i;
        EXPECT_FLOAT_EQ(s[i].position.y, 480.0f);
    }
    EXPECT_NEAR(s[15].position.x, 270.0f, 0.01f);
    EXPECT_TRUE(s[30].up && !s[30].held);
    EXPECT_EQ(s[30].position, Vector2(540.0f, 480.0f));
}

TEST_F(ScriptPlayerTest, WaitAndFramesLetFramesPass) {
    // By frame index: 0 to 29 wait, 30 down, 31 up, 32 to 34 pass, 35 down, 36 up.
    ScriptPlayer p = Load("wait 0.5\ndown 0.5 0.5\nup\nframes 3\ndown 0 0\nup\n");
    std::vector<Sample> s = Play(p);
    std::vector<size_t> downs;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].down)
            downs.push_back(i);
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], 30u);  // after 0.5 s of frames
    EXPECT_EQ(downs[1], 35u);  // up, then three frames
}

TEST_F(ScriptPlayerTest, KeyIsDownForOneFrameThenUp) {
    ScriptPlayer p = Load("key A\n");
    // One key command spans two Advance calls: the first feeds the press, the second the release.
    ASSERT_EQ(p.Advance(), ScriptStatus::Running);
    Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_FALSE(Input::GetKeyUp(Key::A));
    ASSERT_EQ(p.Advance(), ScriptStatus::Running);
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    // Nothing is left to feed, so this call just reports the end. The step after it shows that the
    // up edge has passed.
    EXPECT_EQ(p.Advance(), ScriptStatus::Finished);
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKeyDown(Key::B));
}

TEST_F(ScriptPlayerTest, WaitforTimesOutAfterItsSecondsWithExitCode2) {
    ScriptPlayer p = Load("frames 1\nwaitfor UIRoot/Missing 0.5\ndown 0.5 0.5\n");
    std::vector<Sample> s = Play(p);
    // The timeout is found by Advance before a further step, so the failure adds no frame: 1 + 30.
    EXPECT_EQ(s.size(), 31u);  // one frame, then 0.5 s of waiting
    EXPECT_EQ(p.GetStatus(), ScriptStatus::Failed);
    EXPECT_EQ(p.GetExitCode(), 2);
    EXPECT_NE(p.GetError().find("t.script:2:"), std::string::npos) << p.GetError();
    EXPECT_TRUE(LogHas("UIRoot/Missing"));
    for (const Sample& x : s)
        EXPECT_FALSE(x.down);  // nothing after the failure ran
}

TEST_F(ScriptPlayerTest, WaitforGoesOnOnceTheObjectIsActive) {
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* win = GameObject::Create("Win");
    win->GetTransform().SetParent(&root->GetTransform(), false);
    win->SetActive(false);
    // Sits on the active root and wakes the target at its tenth Update.
    auto* activator = root->AddComponent<Activator>();
    activator->Target = win;
    ScriptPlayer p = Load("waitfor UIRoot/Win 1\ndown 0.5 0.5\n");
    std::vector<Sample> s = Play(p);
    EXPECT_EQ(p.GetStatus(), ScriptStatus::Finished);
    ASSERT_FALSE(s.empty());
    // The script ends on the press, so the last sample is the frame in which the button went down.
    EXPECT_TRUE(s.back().down);
    EXPECT_LT(s.size(), 20u);  // did not wait the whole second
    // Fewer than ten samples would mean that the wait ended before the object was active. The full
    // second would have taken about 60.
    EXPECT_GT(s.size(), 9u);
}

TEST_F(ScriptPlayerTest, ClickOnMissingOrInactivePathFailsWithExitCode2) {
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->GetTransform().SetParent(&root->GetTransform(), false);
    hidden->SetActive(false);
    // A missing child under an existing root, a child that exists but is inactive, and a missing
    // root.
    for (const char* path : {"UIRoot/Nothing", "UIRoot/Hidden", "NoRoot"}) {
        ScriptPlayer p = Load("frames 1\nclick " + std::string(path) + "\nfocus lost\n");
        std::vector<Sample> s = Play(p);
        EXPECT_EQ(p.GetStatus(), ScriptStatus::Failed) << path;
        EXPECT_EQ(p.GetExitCode(), 2) << path;
        EXPECT_NE(p.GetError().find("t.script:2:"), std::string::npos) << p.GetError();
        EXPECT_NE(p.GetError().find(path), std::string::npos) << p.GetError();
        // The one sample is from the frames command. The click fails inside Advance, before
        // another step, and the focus line is not reached.
        EXPECT_EQ(s.size(), 1u) << path;
    }
}

TEST_F(ScriptPlayerTest, ClickPressesAndReleasesAtTheLocatedElement) {
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* start = GameObject::Create("Start");
    start->GetTransform().SetParent(&root->GetTransform(), false);
    GameObject* located = nullptr;
    // The locator gets the object the path led to and answers in pixels, not in screen fractions.
    ScriptPlayer::SetElementLocator([&](GameObject& o) -> std::optional<Vector2> {
        located = &o;
        return Vector2(100.0f, 200.0f);
    });
    ScriptPlayer p = Load("click UIRoot/Start\n");
    std::vector<Sample> s = Play(p);
    // Compares addresses: the path must lead to the child itself, not to its root.
    EXPECT_EQ(located, start);
    // A click takes two frames, the press and then the release at the same point.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].down && s[0].held);
    EXPECT_EQ(s[0].position, Vector2(100.0f, 200.0f));
    EXPECT_TRUE(s[1].up && !s[1].held);
    EXPECT_EQ(s[1].position, Vector2(100.0f, 200.0f));
}

TEST_F(ScriptPlayerTest, ClickWithoutLocatorUsesTheScreenCentreAndSaysSo) {
    GameObject::Create("Button");
    ScriptPlayer p = Load("click Button\n");
    std::vector<Sample> s = Play(p);
    ASSERT_EQ(s.size(), 2u);
    // Half of 540 by 960. The missing locator is logged, but the script still finishes.
    EXPECT_EQ(s[0].position, Vector2(270.0f, 480.0f));
    EXPECT_TRUE(LogHas("no UI element locator"));
    EXPECT_EQ(p.GetStatus(), ScriptStatus::Finished);
}

TEST_F(ScriptPlayerTest, FocusReachesBehavioursAtTheEndOfTheFrame) {
    GameObject::Create("Probe")->AddComponent<FocusProbe>();
    ScriptPlayer p = Load("frames 1\nfocus lost\nframes 2\nfocus gained\nframes 1\n");
    Play(p);
    // The first true is not asked for by the script; the other two values are its lost and gained
    // lines.
    EXPECT_EQ(g_Focus, (std::vector<bool>{true, false, true}));
}

TEST_F(ScriptPlayerTest, QuitAsksTheApplicationToQuitAndEndsTheScript) {
    ScriptPlayer p = Load("frames 2\nquit\nframes 100\n");
    std::vector<Sample> s = Play(p);
    // Two frames plus the one of the quit itself, after which Play breaks off.
    EXPECT_EQ(s.size(), 3u);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(p.QuitRequested());
    // Asking again must not resume with the 100 frames written after quit.
    EXPECT_EQ(p.Advance(), ScriptStatus::Finished);
    EXPECT_EQ(p.GetExitCode(), 0);
}

TEST_F(ScriptPlayerTest, ScreenshotGoesToTheHandlerOrIsLoggedHeadless) {
    // Without a handler the command is logged and passed over; it is not a failure.
    ScriptPlayer headless = Load("screenshot shot.png\n");
    Play(headless);
    EXPECT_TRUE(LogHas("screenshot shot.png: headless, nothing to capture"));
    EXPECT_EQ(headless.GetStatus(), ScriptStatus::Finished);

    std::vector<std::string> files;
    ScriptPlayer windowed = Load("screenshot a.png\nframes 1\nscreenshot b.png\n");
    // The handler has to be set before playing, as the first command already needs it.
    windowed.SetScreenshotHandler([&](const std::string& f) { files.push_back(f); });
    Play(windowed);
    EXPECT_EQ(files, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ScriptPlayerTest, BadLineOrMissingFileFailsBeforeAnyFrame) {
    ScriptPlayer bad;
    // The whole text is parsed before anything plays, so the valid first line does not run either.
    EXPECT_FALSE(bad.Load("wait 1\nfly 2\n", "bad.script"));
    EXPECT_EQ(bad.GetStatus(), ScriptStatus::Failed);
    EXPECT_EQ(bad.GetExitCode(), 2);
    EXPECT_TRUE(LogHas("bad.script:2:"));
    // Advance keeps reporting the failure, so a loop such as the one in Play would not step a
    // single frame.
    EXPECT_EQ(bad.Advance(), ScriptStatus::Failed);

    // A path that cannot be read as a file, a folder included, fails the run (exit 2), not an
    // empty script that plays nothing.
    const std::string folder = ::testing::TempDir();
    for (const std::string& path : {std::string("/nonexistent/dir/x.script"), folder}) {
        SCOPED_TRACE(path);
        ScriptPlayer unreadable;
        EXPECT_FALSE(unreadable.LoadFile(path));
        EXPECT_EQ(unreadable.GetExitCode(), 2);
        EXPECT_TRUE(LogHas("script " + path));
    }
}

}  // namespace
}  // namespace engine
