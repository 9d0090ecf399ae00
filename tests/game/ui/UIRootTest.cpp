#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/UIGraphicRaycaster.h"
#include "game/ui/UIRoot.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Keyed by type name and built on first use. Reading a missing name with [] adds it with 0, so a
// panel that was not initialised simply reads as 0.
std::map<std::string, int>& InitCalls() {
    static std::map<std::string, int> calls;
    return calls;
}
std::vector<std::string>& Closed() {
    static std::vector<std::string> closed;
    return closed;
}

// Stand-ins named after the game's panels: the UI root recognises the main and tutorial panels by class.
#define TEST_PANEL(Name)                                         \
    class Name : public BasePanel {                              \
        POLYPOD_COMPONENT(Name)                                  \
    public:                                                      \
        void Init() override {                                   \
            BasePanel::Init();                                   \
            ++InitCalls()[kTypeName];                            \
        }                                                        \
        void Close() override { Closed().push_back(kTypeName); } \
    };
// Init calls its base and then counts, but Close only writes the type name into the log and does
// not call BasePanel::Close.
TEST_PANEL(MainPanel)
TEST_PANEL(TutorialPanel)
TEST_PANEL(SkinPanel)
TEST_PANEL(SettingPanel)
TEST_PANEL(WinPanel)
#undef TEST_PANEL

class DebugPanel : public BasePanel {
    // Neither registered nor given a template file, for the case where there is nothing to load.
    // FailPanel below does get a file, but one that names another class.
    POLYPOD_COMPONENT(DebugPanel)
};
class FailPanel : public BasePanel {
    POLYPOD_COMPONENT(FailPanel)
};

// Hides the runner's class of the same name within this unnamed namespace. A test that needs the
// runner's own writes ::game::GameContral, which finds the one declared directly in game.
class GameContral : public engine::Behaviour {
    POLYPOD_COMPONENT(GameContral)
};

struct BackListener {
    int calls = 0;
    void OnBack(const ObjectArray&) { ++calls; }
};

class UIRootTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EvtDispatcher::ResetForTests();
        InitCalls().clear();
        Closed().clear();
        engine::InstallContent();
        engine::RegisterUiComponents();
        RegisterGameUiComponents();
        engine::ComponentRegistry::Register<MainPanel>();
        engine::ComponentRegistry::Register<TutorialPanel>();
        engine::ComponentRegistry::Register<SkinPanel>();
        engine::ComponentRegistry::Register<SettingPanel>();
        engine::ComponentRegistry::Register<WinPanel>();

        // The process id keeps test processes that run at the same time out of each other's
        // folders. Anything left under the same name is wiped first.
        m_Content = fs::temp_directory_path() / ("polypod-uiroot-" + std::to_string(::getpid()));
        fs::remove_all(m_Content);
        fs::create_directories(m_Content / "Resources/UI");
        fs::create_directory_symlink(fs::path(ContentDir()) / "Settings", m_Content / "Settings");
        for (const char* name : {"MainPanel", "TutorialPanel", "SkinPanel", "SettingPanel", "WinPanel"})
            WritePanelTemplate(name, name);
        WritePanelTemplate("FailPanel", "SkinPanel");  // a template without its own class
        engine::Application::SetContentPath(m_Content.string());

        // The tree the root works on: a canvas object with the children Root, where the panels go,
        // and UICamera. Both are in place before UIRoot is added, so it can find them from the
        // start.
        auto* rootObject = engine::GameObject::Create("UIRoot");
        rootObject->AddComponent<engine::RectTransform>();
        rootObject->AddComponent<engine::Canvas>();
        auto* root = engine::GameObject::Create("Root");
        root->GetTransform().SetParent(&rootObject->GetTransform(), false);
        root->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject::Create("UICamera")->GetTransform().SetParent(&rootObject->GetTransform(), false);
        ui = rootObject->AddComponent<UIRoot>();
        EvtDispatcher::AddListener(Events::OnBackMainPanel, Callback(&back, &BackListener::OnBack));
    }
    void TearDown() override {
        // Drops the callback into the fixture's back member before the engine is torn down. The
        // folder goes last; remove_all deletes the Settings link itself, not the folder it points
        // to.
        EvtDispatcher::ResetForTests();
        EngineTest::TearDown();
        fs::remove_all(m_Content);
    }
    // File name and component type are separate, which lets a template carry the wrong class. The
    // stream is a temporary, so the file is closed and complete when the function returns.
    void WritePanelTemplate(const std::string& file, const std::string& component) {
        std::ofstream(m_Content / "Resources/UI" / (file + ".json"))
            << R"({"name": ")" << file << R"(", "components": [)"
            << R"({"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},)"
            << R"({"type": ")" << component << R"("}]})";
    }
    static int OrderOf(BasePanel* panel) { return panel->GetComponent<engine::Canvas>()->GetSortingOrder(); }
    static void EnterLevel() { engine::GameObject::Create("GameContral")->AddComponent<GameContral>(); }

    UIRoot* ui = nullptr;
    BackListener back;
    fs::path m_Content;
};

TEST_F(UIRootTest, AddingAnOpenPanelShowsItWithoutInitialisingAgain) {
    SkinPanel* first = ui->Add<SkinPanel>();
    ASSERT_NE(first, nullptr);
    // Hidden, not closed: the panel still counts as open, so Add shows the same object again and
    // Init stays at one call.
    first->Hide();
    EXPECT_EQ(ui->Add<SkinPanel>(), first);
    EXPECT_TRUE(first->GetGameObject().IsActiveSelf());
    EXPECT_EQ(InitCalls()["SkinPanel"], 1);
    EXPECT_EQ(ui->GetOpenPanels().size(), 1u);
    EXPECT_EQ(ui->Get<SkinPanel>(), first);
    EXPECT_EQ(ui->Get<WinPanel>(), nullptr);
}

TEST_F(UIRootTest, PanelsGetGrowingSortingOrdersUnderRoot) {
    MainPanel* main = ui->Add<MainPanel>();
    SkinPanel* skin = ui->Add<SkinPanel>();
    SettingPanel* setting = ui->Add<SettingPanel>();
    WinPanel* win = ui->Add<WinPanel>();
    EXPECT_EQ(OrderOf(main), 2);
    EXPECT_EQ(OrderOf(skin), 4);
    EXPECT_EQ(OrderOf(setting), 6);
    EXPECT_EQ(OrderOf(win), 8);
    EXPECT_EQ(skin->GetCurrentSortLayer(), 4);

    ui->Close<SettingPanel>();
    // Each new panel gets an order 2 above the last one given out. The close freed 6, but the
    // count goes on from the win panel's 8, so the setting panel comes back at 10, in front of it.
    setting = ui->Add<SettingPanel>();
    EXPECT_EQ(OrderOf(setting), 10);  // never a reused order
    EXPECT_EQ(ui->GetCurrentUILayer(), 10);

    // Placed under "Root", stretched, with its own canvas drawn by its own order and a hit-tester.
    EXPECT_EQ(win->GetTransform().GetParent(), &ui->Root->GetTransform());
    auto* rect = win->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->GetAnchorMax(), (engine::Vector2{1, 1}));
    EXPECT_EQ(rect->GetOffsetMin(), (engine::Vector2{0, 0}));
    EXPECT_TRUE(win->GetComponent<engine::Canvas>()->GetOverrideSorting());
    auto* raycaster = win->GetComponent<UIGraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_EQ(raycaster->BlockingMask, 1 << 5);  // the "UI" layer
    EXPECT_FALSE(raycaster->IgnoreReversedGraphics);
}

TEST_F(UIRootTest, ClosingDestroysAfterClose) {
    SkinPanel* skin = ui->Add<SkinPanel>();
    // The Ref turns false once its object is destroyed, so it can still be asked when the raw
    // pointer can't. The panel is no longer found right after Close; its object is gone after the
    // next frame.
    engine::Ref<engine::GameObject> object(&skin->GetGameObject());
    ui->Close<WinPanel>();  // not open: nothing
    EXPECT_TRUE(Closed().empty());
    ui->Close<SkinPanel>();
    EXPECT_EQ(Closed(), (std::vector<std::string>{"SkinPanel"}));
    EXPECT_EQ(ui->Get<SkinPanel>(), nullptr);
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(UIRootTest, BackToTheMainPanelIsAnnouncedOnlyInALevel) {
    ui->Add<MainPanel>();
    ui->Add<SkinPanel>();
    ui->Close<SkinPanel>();  // no level controller (the free-roam scene)
    EXPECT_EQ(back.calls, 0);
    EXPECT_FALSE(LogHas("Back!"));

    // From here on a level controller exists, so the close that leaves only the main panel open
    // raises the event, and the one before it does not.
    EnterLevel();
    ui->Add<SkinPanel>();
    ui->Add<SettingPanel>();
    ui->Close<SkinPanel>();  // the setting panel is still above the main panel
    EXPECT_EQ(back.calls, 0);
    ui->Close<SettingPanel>();
    EXPECT_EQ(back.calls, 1);
    EXPECT_TRUE(LogHas("Back!"));
    ui->Close<WinPanel>();  // closing what is not open raises nothing
    EXPECT_EQ(back.calls, 1);
}

TEST_F(UIRootTest, TheTutorialPanelCountsAsPartOfTheMainScreenAndStaysOnTop) {
    EnterLevel();
    ui->Add<MainPanel>();
    TutorialPanel* tutorial = ui->Add<TutorialPanel>();
    SkinPanel* skin = ui->Add<SkinPanel>();
    // The tutorial was added first, yet it must come right after the skin panel among the
    // children. Adding a panel therefore has to move the tutorial up again.
    EXPECT_EQ(tutorial->GetTransform().GetSiblingIndex(), skin->GetTransform().GetSiblingIndex() + 1);
    ui->Close<SkinPanel>();
    EXPECT_EQ(back.calls, 1);
    EXPECT_TRUE(ui->ChackIsMainPanel());

    // A tutorial carried over from the last level is older than the new level's main panel.
    ui->Close<MainPanel>();
    EXPECT_FALSE(ui->ChackIsMainPanel());
    // Now the tutorial is older than the main panel, so the check can't rely on the main panel
    // having been opened first.
    ui->Add<MainPanel>();
    EXPECT_TRUE(ui->ChackIsMainPanel());
}

// The main screen counts only in a level: an active level controller somewhere in the scenes,
// whether or not it is the one the runner knows as the current one (the stand-in above is one the
// runner does not know).
TEST_F(UIRootTest, TheMainScreenNeedsAnActiveLevelControllerInTheScene) {
    using RunnerLevel = ::game::GameContral;
    ui->Add<MainPanel>();
    EXPECT_FALSE(ui->ChackIsMainPanel());
    engine::GameObject* known = engine::GameObject::Create("GameContral");
    known->AddComponent<RunnerLevel>();
    ASSERT_EQ(RunnerLevel::Inst.Get(), known->GetComponent<RunnerLevel>());
    EXPECT_TRUE(ui->ChackIsMainPanel());
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    known->GetTransform().SetParent(&holder->GetTransform());
    // The controller's own active flag stays on, so only a check that takes its parents into
    // account sees it as off.
    holder->SetActive(false);  // off through its parent
    EXPECT_FALSE(ui->ChackIsMainPanel());

    EnterLevel();  // a controller the runner does not know stands in
    EXPECT_TRUE(ui->ChackIsMainPanel());
    holder->SetActive(true);
    engine::DestroyImmediate(known);
    EXPECT_FALSE(RunnerLevel::Inst);
    EXPECT_TRUE(ui->ChackIsMainPanel());
}

TEST_F(UIRootTest, AMissingOrWrongTemplateIsLoggedAndOpensNothing) {
    // Two ways to fail: no template file at all, and a template without the class asked for. Both
    // log the reason and return null, and they leave no panel open and use up no sorting order.
    EXPECT_EQ(ui->Add<DebugPanel>(), nullptr);
    EXPECT_TRUE(LogHas("UI/DebugPanel"));
    EXPECT_EQ(ui->Add<FailPanel>(), nullptr);
    EXPECT_TRUE(LogHas("carries no FailPanel"));
    EXPECT_TRUE(ui->GetOpenPanels().empty());
    EXPECT_EQ(ui->GetCurrentUILayer(), 0);
}

TEST_F(UIRootTest, UIPositionsFollowTheScreenPoint) {
    auto* cameraObject = engine::GameObject::Create("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    const engine::Vector3 world{1.0f, 0.5f, 8.0f};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // The result mixes two sources: x and y are the camera's screen point, while z is the depth of
    // the Root node and not the world point's 8.
    const engine::Vector3 ui3 = ui->GetUIPos(world);
    EXPECT_NEAR(ui3.x, screen.x, 1e-3f);
    EXPECT_NEAR(ui3.y, screen.y, 1e-3f);
    EXPECT_NEAR(ui3.z, ui->Root->GetTransform().GetPosition().z, 1e-3f);
}

}  // namespace
}  // namespace game
