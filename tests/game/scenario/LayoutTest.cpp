// Every panel of the shipped game on every phone shape: what the player can read or press lies in
// the safe area, no two things to press overlap, and no text runs out of its box at the size it is
// drawn (measured with the real font and layout).
#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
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
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/freeroam/FreePlayer.h"
#include "game/ui/MainPanel.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/UIRoot.h"
#include "tests/game/scenario/LayoutCheck.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

struct Shape {
    int width, height;
    engine::ScreenInsets insets;
};

using Param = std::tuple<Shape, std::string>;

std::string Describe(const Param& p) {
    const Shape& s = std::get<0>(p);
    std::ostringstream out;
    out << s.width << "x" << s.height;
    if (s.insets.top || s.insets.bottom)
        out << "_notch" << s.insets.top << "_bar" << s.insets.bottom;
    out << "_" << std::get<1>(p);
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

class LayoutTest : public ScenarioFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        ScenarioFixture::SetUp();
        const Shape& shape = std::get<0>(GetParam());
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeAreaInsets(shape.insets);
    }

    /// Boots, then shows the texts in the language under test, as a saved choice would.
    bool Boot() {
        if (!BootToRunner())
            return false;
        return Localization::SetLanguage(std::get<1>(GetParam()));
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
    ASSERT_TRUE(Boot());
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
    ASSERT_TRUE(Boot());
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    main->HideButtom();
    main->ShowBattle();
    Frames(30);
    ExpectClean("MainPanel in the run", main->GetGameObject());
}

TEST_P(LayoutTest, TheFreeRoamHudFits) {
    ASSERT_TRUE(Boot());
    DataContral::playerData->Level = 5;
    auto* popup = dynamic_cast<NewLevelPanel*>(UIRoot::Inst->AddByName("NewLevelPanel"));
    ASSERT_NE(popup, nullptr);
    popup->GetBtnCB();
    ASSERT_TRUE(
        Until([] { return engine::SceneManager::GetActiveSceneName() == "Play" && FreePlayer::Inst; }, 5.0f));
    Frames(90);  // the countdown is up and the loading panel gone
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(main, nullptr);
    ExpectClean("MainPanel in the arena", main->GetGameObject());
    engine::GameObject* joystick = engine::GameObject::Find("JoystickCanvas");
    ASSERT_NE(joystick, nullptr);
    ExpectClean("JoystickCanvas", *joystick);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(Localization::GetLanguages())),
                         [](const ::testing::TestParamInfo<Param>& info) { return Describe(info.param); });

}  // namespace
}  // namespace game::testing
