// The skin panel from its shipped template: wearing unlocked skins, the padlocks, and buying a
// random locked skin with the main panel's money.
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/Player.h"
#include "game/ui/SkinItemCom.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/SkinRoulette.h"
#include "game/ui/SkinThumbnails.h"
#include "tests/game/ui/SkinPanelsTest.h"

namespace game::testing {
namespace {

// Opens skin panels over a main panel at level 3, with a bare Player as the avatar. The tests fill
// the save through OpenSkins, press the template's own buttons, and then read the save record, the
// cards and the avatar's SkinMat to see what happened.
class SkinPanelTest : public SkinPanelsTest {
protected:
    void SetUp() override {
        SkinPanelsTest::SetUp();
        main = OpenMain(3);
        // An avatar that never wakes: enough to see which skin it is told to wear.
        avatar = engine::GameObject::CreateTemplate("Player")->AddComponent<Player>();
        Player::Inst = avatar;
    }
    // The static pointer is cleared before the base fixture tears down, so that it can't outlive
    // the avatar or reach into the next test.
    void TearDown() override {
        Player::Inst = nullptr;
        SkinPanelsTest::TearDown();
    }

    // The save is filled before the panel opens, because the cards, the buy button and the
    // avatar's skin are set from it on opening. Returns null if the panel can't be opened.
    SkinPanel* OpenSkins(std::vector<bool> states, int current, float money) {
        Saved().SkinStates = std::move(states);
        Saved().CurrentSkinIndex = current;
        World().SetMoney(money);
        return root->Add<SkinPanel>();
    }
    static bool Locked(const SkinItemCom& item) { return item.Lock->GetGameObject().IsActiveSelf(); }
    static bool Selected(const SkinItemCom& item) { return item.Select->GetGameObject().IsActiveSelf(); }
    bool SpinDone(SkinPanel* panel) {
        return FramesUntil([panel] { return !panel->IsSpinning(); }, 3.0f);
    }
    int Unlocked() const {
        int n = 0;
        for (bool s : Saved().SkinStates)
            n += s ? 1 : 0;
        return n;
    }

    MainPanel* main = nullptr;
    Player* avatar = nullptr;
};

// One flag for each of the nine cards: skins 0 and 1 are owned and 2 to 8 are locked, so a drawn
// index of 2 or more shows that a locked skin was picked.
const std::vector<bool> kFirstTwo = {true, true, false, false, false, false, false, false, false};

TEST_F(SkinPanelTest, TemplateBindsEveryPathAndDrawsTheWornSkin) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 1, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->RootTra && panel->CloseBtn && panel->NameTxt && panel->ListTra && panel->OpenBtn &&
                panel->MoneyTxt && panel->IconsTra && panel->LockImg && panel->SelectImg);
    ASSERT_EQ(panel->SkinItems.size(), 9u);
    // Each card shows only the icon with its own number. With skin 1 worn, the frame is on card 1
    // alone, the padlocks are on cards 2 to 8, and just cards 0 and 1 can be pressed.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const SkinItemCom& item = *panel->SkinItems[static_cast<size_t>(i)];
        EXPECT_EQ(item.Index, i);
        EXPECT_EQ(OnlyShownChild(*item.Icons), i);
        EXPECT_EQ(Selected(item), i == 1);
        EXPECT_EQ(Locked(item), i >= 2);
        EXPECT_EQ(item.Btn->IsInteractable(), i < 2);
    }
    EXPECT_EQ(panel->MoneyTxt->GetText(), "1000");
    EXPECT_EQ(avatar->SkinMat, "Skin_1");
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(SkinPanelTest, EntriesListenToMoneyChangesOnceAndStopWhenClosed) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 1, 0);
    ASSERT_NE(panel, nullptr);
    // Each of the nine cards has one listener, so taking 9 off leaves those of everything else,
    // and that is what the variable cards holds. Closing the panel must bring the count back to
    // exactly this number.
    const int cards = EvtDispatcher::GetListenerCount(Events::OnMoneyChange) - 9;
    for (const engine::Ref<SkinItemCom>& item : panel->SkinItems)
        item->Init();  // a second Init does not listen twice
    EXPECT_EQ(EvtDispatcher::GetListenerCount(Events::OnMoneyChange), cards + 9);
    // A skin unlocked elsewhere shows as soon as money moves; the worn one keeps its frame.
    Saved().SkinStates[4] = true;
    // Writing the flag above raises nothing by itself. Setting money through the main panel raises
    // the event on which the cards redraw.
    main->SetMoney(5);
    EXPECT_FALSE(Locked(*panel->SkinItems[4]));
    EXPECT_TRUE(panel->SkinItems[4]->Btn->IsInteractable());
    EXPECT_TRUE(Selected(*panel->SkinItems[1]));
    root->Close<SkinPanel>();
    Frames(1);
    EXPECT_EQ(EvtDispatcher::GetListenerCount(Events::OnMoneyChange), cards);
}

TEST_F(SkinPanelTest, OnlyAnotherUnlockedSkinIsWornSavedAndPutOnTheAvatar) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 0, 0);
    ASSERT_NE(panel, nullptr);
    // A marker that no skin uses, set after the opening has already dressed the avatar. As long as
    // it is still there, nothing has dressed the avatar again.
    avatar->SkinMat = "untouched";

    // The worn skin again: nothing happens, not even a redraw of the avatar.
    panel->SkinItems[0]->Btn->Press();
    EXPECT_EQ(Saved().CurrentSkinIndex, 0);
    EXPECT_EQ(avatar->SkinMat, "untouched");

    // A locked skin, by its dead button and by a direct call: nothing either.
    panel->SkinItems[4]->Btn->Press();
    // Goes round the button, so the check inside SelectItem is what has to stop it. The indexes 99
    // and -1 lie outside the nine cards and must be ignored, not looked up.
    panel->SelectItem(4, false);
    panel->SelectItem(99, false);
    panel->SelectItem(-1, false);
    EXPECT_EQ(Saved().CurrentSkinIndex, 0);
    EXPECT_EQ(avatar->SkinMat, "untouched");
    EXPECT_TRUE(Selected(*panel->SkinItems[0]));

    // Another unlocked one: into the record at once, on the avatar at once, framed in the list.
    panel->SkinItems[1]->Btn->Press();
    EXPECT_EQ(Saved().CurrentSkinIndex, 1);
    EXPECT_EQ(avatar->SkinMat, "Skin_1");
    EXPECT_FALSE(Selected(*panel->SkinItems[0]));
    EXPECT_TRUE(Selected(*panel->SkinItems[1]));

    // The next save writes it.
    DataContral::SaveData();
    const PlayerInfo stored = DataContral::Load<PlayerInfo>();
    ASSERT_FALSE(stored.WorldInfos.empty());
    EXPECT_EQ(stored.WorldInfos[0].CurrentSkinIndex, 1);
}

// The price of 1000 is compared with the exact amount: 999.9 is not rounded up, and exactly 1000
// is enough. The button stays visible in all five cases; only whether it can be pressed changes.
TEST_F(SkinPanelTest, BuyButtonIsPressableExactlyWhileThePriceIsAffordable) {
    const struct {
        float money;
        bool interactable;
    } cases[] = {{0, false}, {999, false}, {999.9f, false}, {1000, true}, {5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        SkinPanel* panel = OpenSkins(kFirstTwo, 0, c.money);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->OpenBtn->GetGameObject().IsActiveSelf());
        EXPECT_EQ(panel->OpenBtn->IsInteractable(), c.interactable);
        root->Close<SkinPanel>();
        Frames(1);
    }
}

TEST_F(SkinPanelTest, TooLittleMoneyBuysNothing) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 1, 999);
    ASSERT_NE(panel, nullptr);
    // Counts money events, none of which may come from a refused purchase. The counter lives on
    // the stack, so its listener has to be removed before the test returns.
    EventCounter money;
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
    panel->OpenBtn->Press();  // not interactable
    panel->OpenBtnCB();       // and the handler itself checks too
    EXPECT_EQ(Saved().SkinStates, kFirstTwo);
    EXPECT_EQ(Saved().CurrentSkinIndex, 1);
    EXPECT_FLOAT_EQ(World().GetMoney(), 999);
    EXPECT_EQ(money.calls, 0);
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
}

TEST_F(SkinPanelTest, BuyingUnlocksAndWearsOneLockedSkinForThePriceOnce) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 0, 1000);
    ASSERT_NE(panel, nullptr);
    EventCounter money;
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
    panel->OpenBtn->Press();
    // The draw is decided and recorded by the press itself; the roulette that follows only shows
    // it. That is why the record already names the new skin while its card still has the padlock.
    const int worn = Saved().CurrentSkinIndex;
    EXPECT_GE(worn, 2) << "a skin that was locked";
    EXPECT_EQ(Unlocked(), 3);
    EXPECT_TRUE(Saved().SkinStates[static_cast<size_t>(worn)]);
    EXPECT_EQ(avatar->SkinMat, "Skin_" + std::to_string(worn));
    // The card shows the draw only when the roulette lands on it.
    EXPECT_TRUE(Locked(*panel->SkinItems[static_cast<size_t>(worn)]));
    ASSERT_TRUE(SpinDone(panel));
    EXPECT_TRUE(Selected(*panel->SkinItems[static_cast<size_t>(worn)]));
    EXPECT_FALSE(Locked(*panel->SkinItems[static_cast<size_t>(worn)]));
    // Checked after the spin, so that a second charge or money event at the landing would show up
    // too.
    EXPECT_FLOAT_EQ(World().GetMoney(), 0);
    EXPECT_EQ(money.calls, 1);
    EXPECT_EQ(main->MoneyTxt->GetText(), "0");
    // Money 0: still shown, no longer pressable.
    EXPECT_TRUE(panel->OpenBtn->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(panel->OpenBtn->IsInteractable());
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
}

TEST_F(SkinPanelTest, BuyingPicksOnlyLockedSkinsAndTheLastPurchaseHidesTheButton) {
    // Skins 0, 3 and 7 owned from the start; six to buy.
    const std::vector<bool> start = {true, false, false, true, false, false, false, true, false};
    // A fixed seed makes a failing run repeatable. The order of the draws may differ from seed to
    // seed, but the set of skins bought must not.
    for (uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        // Pays for six skins at 1000 and leaves 500, so money never runs out before the skins do.
        SkinPanel* panel = OpenSkins(start, 3, 6 * 1000 + 500);
        ASSERT_NE(panel, nullptr);
        std::set<int> bought;
        for (int purchase = 0; purchase < 6; ++purchase) {
            ASSERT_TRUE(panel->OpenBtn->GetGameObject().IsActiveSelf());
            const std::vector<bool> before = Saved().SkinStates;
            panel->OpenBtn->Press();
            // A press during a spin buys nothing, so each purchase waits for its own landing
            // before the next one starts.
            ASSERT_TRUE(SpinDone(panel));
            const int k = Saved().CurrentSkinIndex;
            EXPECT_FALSE(before[static_cast<size_t>(k)]) << "bought skin " << k << " was already owned";
            EXPECT_TRUE(bought.insert(k).second);
            // Three skins owned at the start plus one for each purchase: 4 after the first, 9
            // after the sixth.
            EXPECT_EQ(Unlocked(), 4 + purchase);
        }
        EXPECT_EQ(bought, (std::set<int>{1, 2, 4, 5, 6, 8}));
        EXPECT_FLOAT_EQ(World().GetMoney(), 500);
        // Every skin owned: the button is gone and a stray call spends nothing.
        EXPECT_FALSE(panel->OpenBtn->GetGameObject().IsActiveSelf());
        const int worn = Saved().CurrentSkinIndex;
        panel->OpenBtnCB();
        EXPECT_FLOAT_EQ(World().GetMoney(), 500);
        EXPECT_EQ(Saved().CurrentSkinIndex, worn);
        root->Close<SkinPanel>();
        Frames(1);
    }
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(SkinPanelTest, APurchaseIsSavedBeforeItsRouletteAndClosingMidSpinLosesNothing) {
    SkinPanel* panel = OpenSkins(kFirstTwo, 0, 2500);
    ASSERT_NE(panel, nullptr);
    EventCounter money;
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
    panel->OpenBtn->Press();
    ASSERT_TRUE(panel->IsSpinning());
    const int k = Saved().CurrentSkinIndex;
    ASSERT_GE(k, 2);

    // On disk before the first hop: what a killed game would load.
    const PlayerInfo stored = DataContral::Load<PlayerInfo>();
    ASSERT_FALSE(stored.WorldInfos.empty());
    EXPECT_TRUE(stored.WorldInfos[0].SkinStates[static_cast<size_t>(k)]);
    EXPECT_EQ(stored.WorldInfos[0].CurrentSkinIndex, k);
    EXPECT_FLOAT_EQ(stored.WorldInfos[0].Money, 1500);

    // Pressing again while it spins buys nothing, though the money would do.
    EXPECT_FALSE(panel->OpenBtn->IsInteractable());
    panel->OpenBtn->Press();
    panel->OpenBtnCB();
    Frames(30);
    // Makes sure that the next call really comes in mid-spin; after the landing it would be a
    // valid purchase and the counts below would be off.
    ASSERT_TRUE(panel->IsSpinning());
    panel->OpenBtnCB();
    EXPECT_FLOAT_EQ(World().GetMoney(), 1500);
    EXPECT_EQ(Unlocked(), 3);

    // Closed mid-spin: the skin stays bought and worn, charged once.
    panel->CloseBtn->Press();
    Frames(1);
    EXPECT_EQ(money.calls, 1);
    // The closed panel is gone after the step, so the pointer is filled afresh. The new panel
    // draws from the save: the bought skin is framed and has no padlock, and 1500 is enough to
    // make the button pressable again.
    panel = root->Add<SkinPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsSpinning());
    EXPECT_TRUE(Selected(*panel->SkinItems[static_cast<size_t>(k)]));
    EXPECT_FALSE(Locked(*panel->SkinItems[static_cast<size_t>(k)]));
    EXPECT_TRUE(panel->OpenBtn->IsInteractable());
    EXPECT_FLOAT_EQ(World().GetMoney(), 1500);
    EXPECT_EQ(main->MoneyTxt->GetText(), "1.50K");
    EXPECT_EQ(DataContral::Load<PlayerInfo>().WorldInfos[0].Money, 1500);
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, Callback(&money, &EventCounter::On));
}

TEST_F(SkinPanelTest, TheRouletteHopsOverTheLockedSkinsAndLandsOnTheOneBought) {
    // Skins 1, 4 and 6 were locked; the frames of a fast phone, a slow one and a stall (the
    // engine takes at most 0.1 s from one).
    const std::vector<bool> start = {true, false, true, true, false, true, false, true, true};
    for (float frame : {1.0f / 60.0f, 1.0f / 20.0f, 0.1f}) {
        SCOPED_TRACE(frame);
        SkinPanel* panel = OpenSkins(start, 0, 1000);
        ASSERT_NE(panel, nullptr);
        panel->OpenBtn->Press();
        const int k = Saved().CurrentSkinIndex;
        std::set<int> hopped;
        float seconds = 0.0f;
        // The 5 s limit turns a spin that doesn't end into a failed check instead of a hanging
        // test.
        while (panel->IsSpinning() && seconds < 5.0f) {
            hopped.insert(panel->GetRoulette().GetHighlighted());
            if (!panel->GetRoulette().HasLanded()) {
                EXPECT_TRUE(Locked(*panel->SkinItems[static_cast<size_t>(k)]));
            }
            engine::Engine::Step(frame);
            seconds += frame;
        }
        EXPECT_FALSE(panel->IsSpinning());
        EXPECT_EQ(panel->GetRoulette().GetHighlighted(), k);
        for (int h : hopped)
            EXPECT_TRUE(h == 1 || h == 4 || h == 6) << "hopped on " << h;
        // A long frame may pass over a hop before it is sampled, so the full set of three is asked
        // for only at 60 frames a second.
        if (frame < 0.02f) {
            EXPECT_EQ(hopped.size(), 3u) << "every locked skin lit up on the way";
        }
        // One range serves all three frame lengths. Time is counted in whole frames, so at 0.1 s a
        // frame the end may be noticed up to a frame late.
        EXPECT_GE(seconds, 1.5f);
        EXPECT_LE(seconds, 2.1f);
        EXPECT_TRUE(Selected(*panel->SkinItems[static_cast<size_t>(k)]));
        EXPECT_FALSE(Locked(*panel->SkinItems[static_cast<size_t>(k)]));
        Frames(12);  // the landing card's swell settles
        for (const auto& item : panel->SkinItems)
            EXPECT_FLOAT_EQ(item->GetTransform().GetLocalScale().x, 1.0f) << "card " << item->Index;
        root->Close<SkinPanel>();
        Frames(1);
    }
}

// Runs the roulette alone, without a panel. The cases include a single candidate, with nowhere
// else to hop, and a target of 9 that is not among the candidates 2 and 5 but must still be the
// one landed on.
TEST(SkinRouletteTest, TheHopsSlowDownAndTheLastOneIsTheTarget) {
    const struct {
        std::vector<int> candidates;
        int target;
    } cases[] = {{{1, 4, 6}, 4}, {{3}, 3}, {{0, 1, 2, 3, 4, 5, 6, 7}, 0}, {{2, 5}, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        SkinRoulette roulette;
        roulette.Start(c.candidates, c.target);
        float last = 0.0f, lastGap = 0.0f, t = 0.0f;
        int hops = 0;
        while (roulette.IsSpinning()) {
            // Steps of 1 ms keep the measured gaps fine. A hop is noticed up to one step late, so
            // two gaps may compare wrongly by a step or two, which is the 0.002 of slack below.
            t += 0.001f;
            if (roulette.Advance(0.001f) && !roulette.HasLanded()) {
                EXPECT_GE(t - last, lastGap - 0.002f) << "a hop came sooner than the one before";
                lastGap = t - last;
                last = t;
                ++hops;
            }
        }
        // The loop leaves out the landing, which the + 1 adds back. The card lit by Start, before
        // the first Advance, isn't counted either, which accounts for the - 1.
        EXPECT_EQ(hops + 1, SkinRoulette::kHops - 1);
        EXPECT_EQ(roulette.GetHighlighted(), c.target);
        EXPECT_NEAR(t, SkinRoulette::GetDuration(), 0.01f);
    }
}

TEST_F(SkinPanelTest, EachCardShowsItsSkinDrawnOnceForTheWholeRun) {
    // The pictures and their build count are static, so an earlier test may have made them
    // already. They are dropped first, and the count is compared with its value here instead of
    // with 0.
    SkinThumbnails::Invalidate();
    const int builds = SkinThumbnails::GetBuildCount();
    SkinPanel* panel = OpenSkins(kFirstTwo, 0, 0);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(SkinThumbnails::IsStaging());
    EXPECT_EQ(SkinThumbnails::GetBuildCount(), builds + 1);
    // Collects the names of the pictures being drawn into right now; rfind with position 0 tests
    // for the prefix. Because it is a set, nine entries mean nine different pictures. Each such
    // camera may draw only the thumbnails' own layer.
    auto thumbCameras = [] {
        std::set<std::string> targets;
        for (engine::Camera* c : engine::Camera::GetAllCameras()) {
            if (c->GetTargetTexture().rfind("SkinThumb", 0) == 0) {
                EXPECT_EQ(c->GetCullingMask(), 1 << SkinThumbnails::kLayer);
                targets.insert(c->GetTargetTexture());
            }
        }
        return targets;
    };
    EXPECT_EQ(thumbCameras().size(), 9u) << "one camera per skin, each into its own picture";
    // The picture sits in the Thumb child of the icon with the card's number. A failed ASSERT
    // leaves only this lambda, so the rest of the test still runs.
    auto expectPictures = [](SkinPanel& p) {
        for (const auto& item : p.SkinItems) {
            SCOPED_TRACE(item->Index);
            const auto* thumb = item->Icons->GetChild(item->Index)->FindComponent<engine::Image>("Thumb");
            ASSERT_NE(thumb, nullptr);
            EXPECT_TRUE(thumb->GetGameObject().IsActiveInHierarchy());
            EXPECT_EQ(thumb->GetRenderTexture(), SkinThumbnails::GetTextureName(item->Index));
        }
    };
    expectPictures(*panel);

    // Drawn for a couple of frames, then the stage and its cameras are gone for good.
    Frames(SkinThumbnails::kFramesShown + 1);
    EXPECT_FALSE(SkinThumbnails::IsStaging());
    EXPECT_TRUE(SkinThumbnails::IsMade());
    EXPECT_TRUE(thumbCameras().empty());
    root->Close<SkinPanel>();
    Frames(1);
    // Reopening finds the pictures already made: no stage, no cameras, and a build count still one
    // above the start.
    for (int again = 0; again < 2; ++again) {
        panel = OpenSkins(kFirstTwo, 0, 0);
        ASSERT_NE(panel, nullptr);
        Frames(3);
        EXPECT_FALSE(SkinThumbnails::IsStaging());
        EXPECT_TRUE(thumbCameras().empty());
        expectPictures(*panel);
        root->Close<SkinPanel>();
        Frames(1);
    }
    EXPECT_EQ(SkinThumbnails::GetBuildCount(), builds + 1);
    EXPECT_EQ(LogErrors(), 0);
}

// With 100000 the player could pay many times over, so a missing button can only come from having
// nothing left to buy.
TEST_F(SkinPanelTest, AllUnlockedOpensWithoutABuyButton) {
    SkinPanel* panel = OpenSkins(std::vector<bool>(9, true), 5, 100000);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->OpenBtn->GetGameObject().IsActiveSelf());
    for (const auto& item : panel->SkinItems)
        EXPECT_FALSE(Locked(*item));
}

TEST_F(SkinPanelTest, MainPanelSkinButtonOpensItAndItsCloseButtonClosesIt) {
    ASSERT_NE(main, nullptr);
    ButtonAt(main->GetTransform(), "Buttom/Skin")->Press();
    SkinPanel* panel = root->Get<SkinPanel>();
    ASSERT_NE(panel, nullptr);
    panel->CloseBtn->Press();
    EXPECT_EQ(root->Get<SkinPanel>(), nullptr);
}

}  // namespace
}  // namespace game::testing
