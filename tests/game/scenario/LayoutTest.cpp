// Every panel of the shipped game on every phone shape: what the player can read or press lies in
// the safe area, no two things to press overlap, and no text runs out of its box at the size it is
// drawn (measured with the real font and layout).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "tests/game/scenario/LayoutCheck.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

struct Shape {
    int width, height;
    engine::ScreenInsets insets;
};

std::string Describe(const Shape& s) {
    std::ostringstream out;
    out << s.width << "x" << s.height;
    if (s.insets.top || s.insets.bottom)
        out << "_notch" << s.insets.top << "_bar" << s.insets.bottom;
    return out.str();
}

// The tall shapes are phones with a notch and a home bar; the 9:16 and tablet shapes have none.
const Shape kShapes[] = {
    {540, 960, {}},  {540, 1170, {44, 34, 0, 0}}, {540, 1200, {48, 34, 0, 0}}, {600, 1280, {}},
    {768, 1024, {}},
};

// Panels opened over the main panel one at a time, as play opens them.
const char* const kPopups[] = {"WinPanel",     "FailPanel",    "SkinPanel",     "EvolutionPanel",
                               "SettingPanel", "OfflinePanel", "NewSkinPanel",  "NewLevelPanel",
                               "ADTipPanel",   "LoadPanel",    "TutorialPanel", "DebugPanel"};

class LayoutTest : public ScenarioFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ScenarioFixture::SetUp();
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        engine::Screen::SetSafeAreaInsets(GetParam().insets);
    }
    void TearDown() override {
        engine::Screen::SetSafeAreaInsets({});
        ScenarioFixture::TearDown();
    }

    static void ExpectClean(const std::string& what, engine::GameObject& root) {
        engine::UiSystem::Layout();
        const std::vector<std::string> faults = CheckLayout(root);
        std::string all;
        for (const std::string& f : faults)
            all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << what << " at " << Describe(GetParam()) << ":" << all;
    }
};

TEST_P(LayoutTest, EveryPanelFitsTheSafeAreaWithoutOverlapOrOverflow) {
    ASSERT_TRUE(BootToRunner());
    // Level 3 with some upgrades: the main panel shows its cards, skins and evolution widgets.
    ASSERT_TRUE(EnterLevel(2, 3));
    Frames(60);
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    ExpectClean("MainPanel", main->GetGameObject());

    for (const char* name : kPopups) {
        BasePanel* panel = UIRoot::Inst->AddByName(name);
        ASSERT_NE(panel, nullptr) << name;
        Frames(90);  // past the opening animations
        ExpectClean(name, panel->GetGameObject());
        UIRoot::Inst->CloseByName(name);
        Frames(2);
    }
}

TEST_P(LayoutTest, TheRunnerAndItsBattleHudFit) {
    ASSERT_TRUE(BootToRunner());
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    main->HideButtom();
    main->ShowBattle();
    Frames(30);
    ExpectClean("MainPanel in the run", main->GetGameObject());
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Describe(info.param); });

}  // namespace
}  // namespace game::testing
