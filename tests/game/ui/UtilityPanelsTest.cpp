// The loading panel (label cycle, version, order above every panel, the Show timer), the settings
// panel's buttons and the debug panel's amount parsing, on their shipped templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIRoot.h"
#include "tests/game/ShippedData.h"
#include "tests/game/ui/UiTest.h"

namespace game {
namespace {

using engine::GameObject;
using game::testing::LoadShippedData;

// Builds a small UI hierarchy for each test, opens panels through UIRoot::Inst, steps the engine
// in frames of 1/60 s and reads back labels, sort orders, counters and which panels are open. The
// tests reach their panels through that one UIRoot, so SetUp must have built it before a panel can
// be added. Time passes only through Frames, which is why timer and label checks are written as
// frame counts. Button presses act within the call, while removal of a closed panel's object is
// checked a frame later.
class UtilityPanelsTest : public game::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::UnloadAll();
        // The UI root as the boot scene has it: "Root" and "UICamera" below it.
        GameObject* root = GameObject::Create("UIRoot");
        GameObject* rect = GameObject::Create("Root");
        rect->AddComponent<engine::RectTransform>()->Stretch();
        rect->AddComponent<engine::Canvas>();
        rect->GetTransform().SetParent(&root->GetTransform());
        GameObject* camera = GameObject::Create("UICamera");
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetParent(&root->GetTransform());
        // Added last, once Root and UICamera hang below it, so the component starts on a complete
        // hierarchy.
        root->AddComponent<UIRoot>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null UIRoot::Inst.
        ASSERT_TRUE(UIRoot::Inst);
    }
    void TearDown() override {
        UiTest::TearDown();
        // The debug panel test changes the money of a world reached through static calls; the
        // reset keeps that state out of the next test.
        DataContral::ResetForTests();
    }
    // Reads the order from the canvas itself, not from what the panel reports. The panel must
    // carry a Canvas, as the pointer is not checked.
    static int OrderOf(BasePanel* panel) { return panel->GetComponent<engine::Canvas>()->GetSortingOrder(); }
};

TEST_F(UtilityPanelsTest, TheLoadingLabelCyclesItsDotsAboutEveryThreeTenthsOfASecond) {
    LoadPanel* panel = UIRoot::Inst->Add<LoadPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->text);
    ASSERT_TRUE(panel->VTxt);

    std::vector<std::string> shown;
    std::vector<int> changeFrames;
    // Starting from the panel's own num means the first entry recorded is the first change, not
    // the state at opening.
    int lastNum = panel->num;
    for (int frame = 1; frame <= 200; ++frame) {
        Frames(1);
        if (panel->num != lastNum) {
            lastNum = panel->num;
            changeFrames.push_back(frame);
            shown.push_back(panel->text->GetText());
        }
    }
    // The comparison below takes begin() + 6, which would run past the end of a shorter list. The
    // 200 frames leave room for about ten changes.
    ASSERT_GE(shown.size(), 6u);
    const std::vector<std::string> expected = {"加载中",    "加载中.", "加载中..",
                                               "加载中...", "加载中",  "加载中."};
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6), expected);
    // Starts at 1 because a gap needs two changes, so the wait before the first one is not
    // measured. At 60 frames a second 0.3 s is 18 frames, and one more is accepted.
    for (size_t i = 1; i < changeFrames.size(); ++i) {
        const int gap = changeFrames[i] - changeFrames[i - 1];
        EXPECT_TRUE(gap == 18 || gap == 19) << "a change every 0.3 s plus a frame, not " << gap << " frames";
    }
    EXPECT_EQ(panel->VTxt->GetText(), "V " + engine::Application::GetVersion());

    // A new loading panel starts its cycle over.
    UIRoot::Inst->Close<LoadPanel>();
    Frames(1);
    LoadPanel* next = UIRoot::Inst->Add<LoadPanel>();
    ASSERT_NE(next, panel);
    EXPECT_EQ(next->num, 0);
}

TEST_F(UtilityPanelsTest, TheLoadingPanelDrawsAboveEveryOtherPanel) {
    BasePanel* setting = UIRoot::Inst->Add<SettingPanel>();
    LoadPanel* load = UIRoot::Inst->Add<LoadPanel>();
    // One panel is opened before the loading panel and one after it, so the order of opening
    // cannot explain the result.
    BasePanel* debug = UIRoot::Inst->Add<DebugPanel>();
    ASSERT_TRUE(setting && load && debug);
    Frames(1);
    EXPECT_EQ(OrderOf(load), LoadPanel::kSortLayer);
    EXPECT_EQ(load->GetCurrentSortLayer(), LoadPanel::kSortLayer);
    EXPECT_GT(OrderOf(load), OrderOf(setting));
    EXPECT_GT(OrderOf(load), OrderOf(debug)) << "even a panel opened later";
    EXPECT_TRUE(load->GetComponent<engine::Canvas>()->GetOverrideSorting());
}

TEST_F(UtilityPanelsTest, ShowClosesThePanelAfterItsTimeThenCallsBackOnceAndASecondTimerOnlyCallsBack) {
    LoadPanel* panel = UIRoot::Inst->Add<LoadPanel>();
    int first = 0, second = 0;
    panel->Show(1.0f, [&] {
        ++first;
        EXPECT_EQ(UIRoot::Inst->Get<LoadPanel>(), nullptr) << "closed before the callback runs";
    });
    // The first timer is due at frame 60. The second starts here at frame 30 and is due about
    // frame 90, after the first has closed the panel.
    Frames(30);
    panel->Show(1.0f, [&] { ++second; });
    Frames(28);  // 0.97 s
    EXPECT_EQ(first, 0);
    EXPECT_NE(UIRoot::Inst->Get<LoadPanel>(), nullptr);
    // 30 + 28 frames left the timer just short of its second; these four reach frame 62 and pass
    // it.
    Frames(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(UIRoot::Inst->Get<LoadPanel>(), nullptr);

    // Opened between the two timers so that the second has a panel it could close by mistake. The
    // next 30 frames end at frame 92, past its due time.
    BasePanel* setting = UIRoot::Inst->Add<SettingPanel>();
    Frames(30);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(UIRoot::Inst->Get<SettingPanel>(), setting) << "the late timer closes nothing else";
}

TEST_F(UtilityPanelsTest, SettingPanelClosesByItsButtonAndDropsItsListeners) {
    SettingPanel* panel = UIRoot::Inst->Add<SettingPanel>();
    ASSERT_TRUE(panel->CloseBtn);
    ASSERT_TRUE(panel->PrivacyBtn);
    // Kept as a reference because the listener count is read after the panel has closed. That read
    // has to come before the next frame, after which the panel's object is gone.
    engine::Button& close = *panel->CloseBtn;

    panel->PrivacyBtn->Press();
    Frames(1);
    EXPECT_EQ(UIRoot::Inst->Get<SettingPanel>(), panel) << "privacy does nothing";

    // The switches flip their knobs.
    engine::Transform* sw = panel->GetTransform().Find("Root/Sound/Switch");
    ASSERT_NE(sw, nullptr);
    auto* knob = sw->Find("Knob")->GetGameObject().GetComponent<engine::RectTransform>();
    // Read before the press, since the switch mirrors the knob: an x of 20 would become -20.
    const float x = knob->GetAnchoredPosition().x;
    sw->GetGameObject().GetComponent<engine::Button>()->Press();
    EXPECT_EQ(knob->GetAnchoredPosition().x, -x);

    close.Press();
    EXPECT_EQ(UIRoot::Inst->Get<SettingPanel>(), nullptr);
    EXPECT_EQ(close.onClick.GetListenerCount(), 0);
    Frames(1);
    // Get already returns null within the press; the lookup by path checks that the object itself
    // has left the hierarchy too.
    EXPECT_EQ(GameObject::Find("UIRoot/Root/SettingPanel"), nullptr);
}

TEST_F(UtilityPanelsTest, DebugAmountsAreAbsoluteAndAnythingElseIsZero) {
    GameObject* go = GameObject::Create("Field");
    auto* field = go->AddComponent<engine::InputField>();
    struct Case {
        const char* text;
        float amount;
    };
    // The whole text must be a number: "12abc" gives 0, not 12. "nan" also gives 0, so it cannot
    // reach a sum, and "-250" loses its sign.
    for (const Case c : {Case{"-250", 250}, Case{"", 0}, Case{"1000", 1000}, Case{"12.5", 12.5f},
                         Case{"abc", 0}, Case{"12abc", 0}, Case{"nan", 0}, Case{"-0", 0}}) {
        field->SetText(c.text);
        EXPECT_FLOAT_EQ(DebugPanel::GetNum(*field), c.amount) << '"' << c.text << '"';
    }
}

TEST_F(UtilityPanelsTest, DebugPanelFindsItsFieldsAndClosesByItsButton) {
    DebugPanel* panel = UIRoot::Inst->Add<DebugPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Money && panel->Power && panel->Coin && panel->AddBtn);
    ASSERT_TRUE(panel->CloseBtn);
    // The world has to be loaded before its money is read and before AddBtn changes it.
    LoadShippedData(ContentDir());
    const float before = DataContral::GetCurrentWorld().GetMoney();
    panel->Money->SetText("-40");
    panel->AddBtn->Press();  // no main panel open: the money still changes, by the magnitude
    EXPECT_FLOAT_EQ(DataContral::GetCurrentWorld().GetMoney(), before + 40.0f);
    // The log capture starts in SetUp, so this covers opening the panel and loading the data as
    // well as the press.
    EXPECT_EQ(LogErrors(), 0);
    panel->CloseBtn->Press();
    EXPECT_EQ(UIRoot::Inst->Get<DebugPanel>(), nullptr);
}

}  // namespace
}  // namespace game
