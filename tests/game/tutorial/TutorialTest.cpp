/*
 * Runs each kind of tutorial step through a real TutorialPanel on a small hand-built canvas,
 * without loading the game's scenes. A test gives the panel a list of steps and usually a finish
 * callback; the steps run in order, and each ends on what its kind waits for: a button press, a
 * dispatched event, a tap on its target or a condition that turns true. Hand-over and finish are
 * looked for after a frame has been stepped, because a press alone does not complete a step. The
 * event dispatcher and the tutorial manager keep static state, so both are reset around every
 * test.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FoundationComponents.h"
#include "game/tutorial/CamEventPermeate.h"
#include "game/tutorial/ClickTutorial.h"
#include "game/tutorial/CustomTutorial.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/ShowInfoTutorial.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/tutorial/TutorialCondition.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/UIRoot.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

using Steps = std::vector<std::shared_ptr<BaseTutorial>>;

// Stands in for the UI scene with just a canvas, a root, a camera object and UIRoot, and offers a
// clickable button below the panel to tell passed taps from swallowed ones.
class TutorialFlowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EvtDispatcher::ResetForTests();
        TutorialManager::ResetForTests();
        engine::InstallContent();
        engine::RegisterUiComponents();
        RegisterFoundationComponents();
        RegisterGameUiComponents();
        RegisterTutorialComponents();
        // Fixes the screen size so that tap positions worked out from the layout do not depend on
        // a default.
        engine::Screen::SetSize(1080, 1920);

        auto* rootObject = engine::GameObject::Create("UIRoot");
        rootObject->AddComponent<engine::RectTransform>();
        rootObject->AddComponent<engine::Canvas>();
        // Panels open under UIRoot/Root, the same path the scenario scripts click through. It is
        // stretched so that they have the whole canvas to lay out in.
        auto* root = engine::GameObject::Create("Root");
        root->GetTransform().SetParent(&rootObject->GetTransform(), false);
        root->AddComponent<engine::RectTransform>()->Stretch();
        engine::GameObject::Create("UICamera")->GetTransform().SetParent(&rootObject->GetTransform(), false);
        // Added last, so its Root and UICamera children already exist when the component starts
        // up.
        ui = rootObject->AddComponent<UIRoot>();
    }
    void TearDown() override {
        // The statics are cleared while the engine is still up, so listeners are dropped before
        // the objects they refer to go away.
        EvtDispatcher::ResetForTests();
        TutorialManager::ResetForTests();
        EngineTest::TearDown();
    }
    TutorialPanel* OpenPanel() {
        TutorialPanel* panel = ui->Add<TutorialPanel>();
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Relies on the child names in the panel's template: renaming BackGround there breaks this
    // lookup.
    static engine::Button* InfoButton(TutorialPanel& panel) {
        return panel.InfoRoot->GetTransform()
            .Find("BackGround")
            ->GetGameObject()
            .GetComponent<engine::Button>();
    }
    // Image/Info is a path of child names, so moving the text within the template means changing
    // it here too.
    static std::string InfoText(TutorialPanel& panel) {
        return panel.InfoRoot->GetTransform()
            .Find("Image/Info")
            ->GetGameObject()
            .GetComponent<engine::Text>()
            ->GetText();
    }
    // Press and release are fed in separate frames so that the UI sees the pointer go down before
    // it comes up. When this returns, the frame that handles the release has already run.
    static void Tap(engine::Vector2 at) {
        engine::InputFeed::PointerDown(at);
        Frames(1);
        engine::InputFeed::PointerUp(at);
        Frames(1);
    }

    // A button on a canvas below the tutorial panel, counting its clicks.
    engine::GameObject* MakeButton() {
        auto* canvasObject = engine::GameObject::Create("Game");
        canvasObject->AddComponent<engine::RectTransform>();
        // Order 5 lies below the panel's 98, so the panel's relay meets a tap first and the button
        // gets it only when the relay passes it on or is not in the way.
        canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(5);
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        auto* buttonObject = engine::GameObject::Create("Start");
        buttonObject->GetTransform().SetParent(&canvasObject->GetTransform(), false);
        auto* rect = buttonObject->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({0, -300});
        rect->SetSizeDelta({300, 150});
        // The raycaster hits graphics, so without an image the button could not be tapped.
        buttonObject->AddComponent<engine::Image>();
        buttonObject->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        return buttonObject;
    }
    static engine::Vector2 Centre(engine::GameObject& object) {
        // Corners are only current after a layout pass, so one is forced here. Corners 0 and 2 are
        // opposite, and their average is the middle: (390, 585) and (690, 735) give (540, 660).
        engine::UiSystem::Layout();
        const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    UIRoot* ui = nullptr;
    int clicks = 0;
};

TEST_F(TutorialFlowTest, TheTemplateHidesItsHintsAndDrawsAtOrder98) {
    TutorialPanel* panel = OpenPanel();
    ASSERT_TRUE(panel->ClickRoot && panel->FocusHand && panel->MoveRoot && panel->MoveHand &&
                panel->ClickInfo && panel->InfoRoot && panel->Mask);
    EXPECT_FALSE(panel->ClickRoot->IsActiveSelf());
    EXPECT_FALSE(panel->ClickInfo->IsActiveSelf());
    EXPECT_FALSE(panel->MoveRoot->IsActiveSelf());
    EXPECT_FALSE(panel->Mask->IsActiveSelf());
    EXPECT_FALSE(panel->InfoRoot->IsActiveSelf());
    ASSERT_NE(panel->GetRelay(), nullptr);
    Frames(1);
    EXPECT_EQ(panel->GetComponent<engine::Canvas>()->GetSortingOrder(), 98);
}

TEST_F(TutorialFlowTest, AnEmptySequenceFinishesAtOnceAndASecondEntryOpensNothing) {
    TutorialPanel* panel = OpenPanel();
    int finished = 0;
    // With no steps to wait for, the finish callback runs inside this call, before any frame.
    panel->StartTutorial({}, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->isPlaying);
    // The first panel has to be gone, or the lookup at the end would find it and say nothing about
    // a second one. The frame lets the close take effect.
    ui->Close<TutorialPanel>();
    Frames(1);

    TutorialManager::hasShow = true;  // one is running: nothing opens
    TutorialManager::GameFirstStartTutorial();
    EXPECT_EQ(ui->Get<TutorialPanel>(), nullptr);
}

TEST_F(TutorialFlowTest, TwoInfoStepsHandOverInOneFrameAndFinishOnce) {
    TutorialPanel* panel = OpenPanel();
    int finished = 0;
    panel->StartTutorial({std::make_shared<ShowInfoTutorial>(panel, "first"),
                          std::make_shared<ShowInfoTutorial>(panel, "second")},
                         [&] { ++finished; });
    EXPECT_TRUE(panel->InfoRoot->IsActiveSelf());
    EXPECT_EQ(InfoText(*panel), "first");
    // Idle frames must not advance an info step; only its button does.
    Frames(3);
    EXPECT_EQ(InfoText(*panel), "first");

    InfoButton(*panel)->Press();
    Frames(1);  // the first closes and the second opens in the same frame
    EXPECT_TRUE(panel->InfoRoot->IsActiveSelf());
    EXPECT_EQ(InfoText(*panel), "second");
    // The first step has to take its listener off as it closes. Were it left, the count would be 2
    // and one press would reach both steps.
    EXPECT_EQ(InfoButton(*panel)->onClick.GetListenerCount(), 1);
    EXPECT_EQ(finished, 0);

    InfoButton(*panel)->Press();
    // The press alone does not finish the sequence; that comes with the next frame.
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->InfoRoot->IsActiveSelf());
    EXPECT_FALSE(panel->isPlaying);
    // Further frames would expose a finish callback that runs again once the sequence is over.
    Frames(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialFlowTest, CustomStepWaitsForItsEventAndEndsOnce) {
    TutorialPanel* panel = OpenPanel();
    int started = 0, ended = 0, finished = 0;
    panel->StartTutorial(
        {std::make_shared<CustomTutorial>(
            panel, Events::OnMoneyChange, [&] { ++started; }, [&] { ++ended; }, "Collect coins")},
        [&] { ++finished; });
    // The start callback runs within StartTutorial, so no frame is needed before this check.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(panel->ClickInfo->IsActiveSelf());
    Frames(5);
    EXPECT_EQ(ended, 0);
    EvtDispatcher::Trigger(Events::OnMoneyChange);
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->ClickInfo->IsActiveSelf());
    EXPECT_EQ(EvtDispatcher::GetListenerCount(Events::OnMoneyChange), 0);
    // Fires the event once more after the step is over: with its listener removed, the end
    // callback must stay at one call.
    EvtDispatcher::Trigger(Events::OnMoneyChange);
    Frames(2);
    EXPECT_EQ(ended, 1);
}

TEST_F(TutorialFlowTest, WorldClickStepLeavesNoRelayOnTheCamera) {
    // The step puts its relay on the camera as it starts, so the camera has to exist before
    // StartTutorial.
    auto* camera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
    auto* thing = engine::GameObject::Create("Thing");
    thing->GetTransform().SetPosition({0, 0, 10});
    TutorialPanel* panel = OpenPanel();
    int completed = 0;
    // False marks the target as a world object and not a UI element. No finish callback is passed;
    // the step's own completion callback does the counting.
    panel->StartTutorial(
        {std::make_shared<ClickTutorial>(
            panel, false, [thing] { return thing; }, Events::OnTouchStart, [&] { ++completed; })},
        nullptr);
    EXPECT_NE(camera->GetGameObject().GetComponent<CamEventPermeate>(), nullptr);
    EXPECT_TRUE(panel->Mask->IsActiveSelf());
    EXPECT_TRUE(panel->ClickRoot->IsActiveSelf());
    EXPECT_FALSE(panel->ClickRoot->GetTransform().Find("Focus")->GetGameObject().IsActiveSelf());
    Frames(2);
    EvtDispatcher::Trigger(Events::OnTouchStart);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(camera->GetGameObject().GetComponent<CamEventPermeate>(), nullptr);
    EXPECT_FALSE(panel->Mask->IsActiveSelf());
    EXPECT_FALSE(panel->ClickRoot->IsActiveSelf());
    // The per-frame hook must be empty again, or the panel would go on updating a step that has
    // ended.
    EXPECT_FALSE(panel->OnUpdate);
}

TEST_F(TutorialFlowTest, UIClickStepPassesOnlyClicksOnItsTarget) {
    auto* buttonObject = MakeButton();
    TutorialPanel* panel = OpenPanel();
    int finished = 0;
    // No event is named, so the tap on the target is itself what ends the step.
    panel->StartTutorial(
        {std::make_shared<ClickTutorial>(panel, true, [buttonObject] { return buttonObject; })},
        [&] { ++finished; });
    Frames(1);
    const engine::Vector2 centre = Centre(*buttonObject);
    // The hand sits on the middle of the target.
    EXPECT_NEAR(panel->FocusHand->GetTransform().GetPosition().x, centre.x, 1e-3f);
    EXPECT_NEAR(panel->FocusHand->GetTransform().GetPosition().y, centre.y, 1e-3f);

    // The offset is far outside the button, which reaches only 150 by 75 units from its centre, so
    // the tap tests the relay and not the button's edge.
    Tap({centre.x + 400, centre.y + 600});  // elsewhere: swallowed by the relay
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(finished, 0);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->ClickRoot->IsActiveSelf());
    // The relay outlives the step on the panel, so its target is cleared and does not go on
    // pointing at this button.
    EXPECT_FALSE(panel->GetRelay()->target);
}

TEST_F(TutorialFlowTest, UIClickStepStepsAsideWhileItsGetterHasNoTarget) {
    auto* buttonObject = MakeButton();
    bool available = false;  // say, a popup covers the screen the hand points into
    TutorialPanel* panel = OpenPanel();
    int finished = 0;
    // The getter is asked again while the step runs, not just at the start, so flipping the local
    // flag is enough to bring the hand back within a frame.
    panel->StartTutorial(
        {std::make_shared<ClickTutorial>(
            panel, true, [&]() -> engine::GameObject* { return available ? buttonObject : nullptr; },
            Events::None, nullptr, "banner")},
        [&] { ++finished; });
    Frames(1);
    const engine::Vector2 centre = Centre(*buttonObject);
    EXPECT_FALSE(panel->ClickRoot->IsActiveSelf());
    EXPECT_FALSE(panel->ClickInfo->IsActiveSelf());
    Tap(centre);  // nothing swallows it, and it does not count for the step
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(finished, 0);

    available = true;
    Frames(1);
    EXPECT_TRUE(panel->ClickRoot->IsActiveSelf());
    EXPECT_TRUE(panel->ClickInfo->IsActiveSelf());
    // With the target back, the relay swallows stray taps again, so the count stays at 1 from the
    // earlier tap.
    Tap({centre.x + 400, centre.y + 600});
    EXPECT_EQ(clicks, 1);
    Tap(centre);
    EXPECT_EQ(clicks, 2);
    Frames(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialFlowTest, ConditionStepFinishesWhenItsConditionHolds) {
    TutorialPanel* panel = OpenPanel();
    bool ready = false;
    int finished = 0;
    // The condition is polled as frames run and reads the local by reference, so it needs no
    // event: three frames pass while it is false, and one is enough once it is true.
    panel->StartTutorial({std::make_shared<TutorialCondition>(panel, [&] { return ready; })},
                         [&] { ++finished; });
    Frames(3);
    EXPECT_EQ(finished, 0);
    ready = true;
    Frames(1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game
