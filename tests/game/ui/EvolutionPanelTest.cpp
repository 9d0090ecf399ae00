// The evolution panel from its shipped template: which stages it colours when viewing, and how it
// scrolls to and reveals the new stage when the upgrades advance together.
#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/EvolutionItemCom.h"
#include "game/ui/EvolutionPanel.h"
#include "tests/game/ui/SkinPanelsTest.h"

namespace game::testing {
namespace {

// Opens the panel on a chosen saved rank and reads stages through their two picture sets:
// BlackIcons, the silhouette, and ShowIcons, the coloured picture. A reveal shows in the scales of
// both.
class EvolutionPanelTest : public SkinPanelsTest {
protected:
    EvolutionPanel* OpenEvolution(int rank, bool isUnlock) {
        // The rank is saved before opening, since the panel takes its Rank from there. The result
        // is null if the panel did not open.
        Saved().Num.Rank = rank;
        EvolutionPanel::Open(isUnlock);
        return root->Get<EvolutionPanel>();
    }
    // A stage counts as dark while its silhouette is switched on. The reveal shrinks the
    // silhouette, so tests of a reveal look at BlackScale instead.
    static bool Dark(const EvolutionItemCom& item) { return item.BlackIcons->GetGameObject().IsActiveSelf(); }
    static float BlackScale(const EvolutionItemCom& item) { return item.BlackIcons->GetLocalScale().x; }
    static float ShowScale(const EvolutionItemCom& item) { return item.ShowIcons->GetLocalScale().x; }
    /// The Advanced bursts spawned under the panel and still showing.
    static int Bursts(const EvolutionPanel& panel) {
        int n = 0;
        // Direct children alone are examined, and a burst that has finished and been switched off
        // no longer counts.
        for (engine::Transform* child : panel.GetTransform().GetChildren())
            n += child->GetGameObject().GetName() == "Advanced" && child->GetGameObject().IsActiveSelf();
        return n;
    }
};

TEST_F(EvolutionPanelTest, ViewingColoursEveryStageReachedAndLabelsItsOwnThreshold) {
    // The first stage, one in the middle and the last of the eight. With rank 2, stages 0 to 2 are
    // coloured and 3 to 7 dark.
    for (int rank : {0, 2, 7}) {
        SCOPED_TRACE(rank);
        EvolutionPanel* panel = OpenEvolution(rank, false);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->CloseBtn && panel->NameTxt && panel->ViewportImg && panel->ContentTra &&
                    panel->ShowIconsImg && panel->NumTxt && panel->scrollRect);
        ASSERT_EQ(panel->ItemComs.size(), 8u);
        EXPECT_EQ(panel->Rank, rank);
        Frames(1);  // drawn one frame later
        const std::vector<int>& thresholds = DataContral::Config.EvolutionaryLVs;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const EvolutionItemCom& item = *panel->ItemComs[static_cast<size_t>(i)];
            EXPECT_EQ(item.Index, i);
            EXPECT_EQ(Dark(item), i > rank);
            // An item holds pictures for several stages, and in both sets just the one of its own
            // stage may be visible.
            EXPECT_EQ(OnlyShownChild(*item.ShowIcons), i);
            EXPECT_EQ(OnlyShownChild(*item.BlackIcons), i);
            // The number over the head (count + 1) from which stage i's head shows.
            EXPECT_EQ(item.Num->GetText(), std::to_string(thresholds[static_cast<size_t>(i)] + 1));
        }
        // Viewing reveals nothing.
        FramesUntil([] { return false; }, 1.5f);
        EXPECT_EQ(Bursts(*panel), 0);
        // The panel must be gone as soon as the button is pressed. The frame after that is there
        // for the next round's opening.
        panel->CloseBtn->Press();
        EXPECT_EQ(root->Get<EvolutionPanel>(), nullptr);
        Frames(1);
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(EvolutionPanelTest, UnlockingAnEarlyStageRevealsItHalfASecondAfterOpening) {
    EvolutionPanel* panel = OpenEvolution(1, true);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    const EvolutionItemCom& first = *panel->ItemComs[0];
    const EvolutionItemCom& fresh = *panel->ItemComs[1];
    EXPECT_FALSE(Dark(first));
    // The stage being unlocked opens dark although the rank already includes it, so that there is
    // something to reveal.
    EXPECT_TRUE(Dark(fresh));
    EXPECT_TRUE(Dark(*panel->ItemComs[2]));
    // Remembered to show that an early stage, already in view, causes no scrolling.
    const float scroll = panel->scrollRect->GetVerticalNormalizedPosition();
    // With the frame above this is about 0.47 s, just short of the 0.5 s delay.
    FramesUntil([] { return false; }, 0.45f);
    EXPECT_FLOAT_EQ(BlackScale(fresh), 1.0f) << "not before 0.5 s";
    // Reveal: silhouette gone by 0.5 s after it starts, picture back at full size 0.4 s + 0.5 s in.
    FramesUntil([] { return false; }, 1.1f);
    // About 1.57 s have passed by now. The reveal is complete at 0.5 + 0.4 + 0.5 = 1.4 s.
    EXPECT_NEAR(BlackScale(fresh), 0.0f, 1e-3f);
    EXPECT_NEAR(ShowScale(fresh), 1.0f, 1e-3f);
    EXPECT_EQ(Bursts(*panel), 1);
    EXPECT_FLOAT_EQ(panel->scrollRect->GetVerticalNormalizedPosition(), scroll) << "no scrolling";
    // The stage before it was never touched.
    EXPECT_FLOAT_EQ(BlackScale(first), 1.0f);
}

TEST_F(EvolutionPanelTest, UnlockingALaterStageScrollsItIntoViewThenRevealsIt) {
    EvolutionPanel* panel = OpenEvolution(4, true);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    const EvolutionItemCom& fresh = *panel->ItemComs[4];
    EXPECT_TRUE(Dark(fresh));
    EXPECT_FALSE(Dark(*panel->ItemComs[3]));
    const auto* item = fresh.GetGameObject().GetComponent<engine::RectTransform>();
    const auto* view = panel->scrollRect->GetGameObject().GetComponent<engine::RectTransform>();
    // The target is computed from the laid-out item, view and content, so the test holds if the
    // template's sizes change.
    const float target = EvolutionPanel::GetScrollTarget(
        item->GetAnchoredPosition().y, view->GetRect().height, panel->ContentTra->GetRect().height);
    // The target must lie strictly between top (1) and bottom (0). At either end the checks on a
    // partial scroll would prove little.
    ASSERT_GT(target, 0.0f);
    ASSERT_LT(target, 1.0f);
    // Half a second in, the position has left the top but not reached the target, so it moves
    // gradually and does not jump.
    FramesUntil([] { return false; }, 0.5f);
    const float midway = panel->scrollRect->GetVerticalNormalizedPosition();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, target);
    EXPECT_FLOAT_EQ(BlackScale(fresh), 1.0f) << "revealed only once the scroll stops";
    FramesUntil([] { return false; }, 0.55f);
    EXPECT_NEAR(panel->scrollRect->GetVerticalNormalizedPosition(), target, 1e-3f);
    // Another second covers the reveal that follows the scroll, which takes 0.9 s from its start.
    FramesUntil([] { return false; }, 1.0f);
    EXPECT_NEAR(BlackScale(fresh), 0.0f, 1e-3f);
    EXPECT_NEAR(ShowScale(fresh), 1.0f, 1e-3f);
    EXPECT_EQ(Bursts(*panel), 1);
}

TEST_F(EvolutionPanelTest, ScrollTargetBringsTheItemIntoViewWithinTheContent) {
    const struct {
        float y, h, H, target;
    } cases[] = {
        {-100, 1000, 2000, 1.0f},   // above the middle of the first screen: stay at the top
        {-1000, 1000, 2000, 0.5f},  // a = 0.5
        {-1900, 1000, 2000, 0.0f},  // past the end: the bottom
        {-500, 1000, 1000, 1.0f},   // content no taller than the view: the top (no 0 / 0)
        {-500, 1000, 800, 1.0f},
    };
    // The rows fit a = (-y - h / 2) / (H - h), limited to 0..1, with a target of 1 - a. For -1000,
    // 1000, 2000 that is (1000 - 500) / 1000 = 0.5. For -1900 it is 1.4, limited to 1, so the
    // target is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(EvolutionPanel::GetScrollTarget(c.y, c.h, c.H), c.target, 1e-5f);
    }
}

TEST_F(EvolutionPanelTest, UpgradesAdvancingTogetherOpenItUnlockingTheNewRank) {
    // All three upgrades are saved as already full at rank 0, so opening the main panel is enough
    // to advance them. No purchase is involved.
    for (BaseItemInfo* item : {&Saved().Num, &Saved().Speed, &Saved().Width}) {
        item->Rank = 0;
        item->Lv = 5;
    }
    ASSERT_NE(OpenMain(3), nullptr);
    EvolutionPanel* panel = root->Get<EvolutionPanel>();
    ASSERT_NE(panel, nullptr);
    // Opened by an advance the panel is in unlock mode, and its rank is the new one, 1, not the 0
    // that was saved.
    EXPECT_TRUE(panel->IsUnlock);
    EXPECT_EQ(panel->Rank, 1);
    // Stage 1 needs no scrolling, so 1.6 s is enough for the delay and the whole reveal.
    FramesUntil([] { return false; }, 1.6f);
    EXPECT_NEAR(BlackScale(*panel->ItemComs[1]), 0.0f, 1e-3f);
}

TEST_F(EvolutionPanelTest, MainPanelEvolutionButtonOpensItForViewing) {
    MainPanel* main = OpenMain(3);
    ASSERT_NE(main, nullptr);
    // With no advance due the main panel opens alone, so the panel found after the press came from
    // the button.
    EXPECT_EQ(root->Get<EvolutionPanel>(), nullptr);
    ButtonAt(main->GetTransform(), "Buttom/Evolution/Evolution")->Press();
    EvolutionPanel* panel = root->Get<EvolutionPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsUnlock);
}

TEST_F(EvolutionPanelTest, TheWidgetAndThePanelNameTheSameNumberForTheNextStage) {
    // Rank 6 is the highest that still has a next stage, since the items end at index 7.
    for (int rank : {0, 3, 6}) {
        SCOPED_TRACE(rank);
        Saved().Num.Rank = rank;
        MainPanel* main = OpenMain(3);
        ASSERT_NE(main, nullptr);
        ButtonAt(main->GetTransform(), "Buttom/Evolution/Evolution")->Press();
        EvolutionPanel* panel = root->Get<EvolutionPanel>();
        ASSERT_NE(panel, nullptr);
        Frames(1);
        // Both places must name the threshold of stage rank + 1. If they drifted apart, the player
        // would be promised two different numbers.
        EXPECT_EQ(panel->ItemComs[static_cast<size_t>(rank + 1)]->Num->GetText(),
                  TextAt(*main->GetTransform().Find("Buttom/Evolution"), "Image/MaxNum"));
        root->Close<EvolutionPanel>();
        root->Close<MainPanel>();
        Frames(1);
    }
}

TEST_F(EvolutionPanelTest, UnlockingAStageWithoutAnItemLogsAndRevealsNothing) {
    // The eight items are numbered 0 to 7, so rank 8 points just past the end. The panel must
    // still open and report it without indexing the list.
    EvolutionPanel* panel = OpenEvolution(8, true);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    EXPECT_TRUE(LogHas("EvolutionPanel: no stage item 8 to reveal"));
    // Long enough for a scroll and a reveal to have played, had either been started.
    FramesUntil([] { return false; }, 2.0f);
    EXPECT_EQ(Bursts(*panel), 0);
}

TEST_F(EvolutionPanelTest, ClosingDuringTheScrollOrTheRevealLeavesNothingBehind) {
    // The three moments fall at the opening, during the scroll, and in the reveal, which starts
    // after about 1 s of scrolling.
    for (float closeAfter : {0.0f, 0.5f, 1.2f}) {
        SCOPED_TRACE(closeAfter);
        ASSERT_NE(OpenEvolution(4, true), nullptr);
        FramesUntil([] { return false; }, closeAfter);
        root->Close<EvolutionPanel>();
        // Waits past the time when the scroll and reveal would have ended. A delayed step still
        // aimed at the closed panel would run in this window and could show up in the error count.
        FramesUntil([] { return false; }, 2.0f);
        EXPECT_EQ(root->Get<EvolutionPanel>(), nullptr);
    }
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace game::testing
