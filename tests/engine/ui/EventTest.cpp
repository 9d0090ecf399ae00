/*
 * Follows a pointer from the screen to a listener: which graphic is hit, when a button counts that
 * as a click, and how the listener list treats owners and exceptions. Hit order is checked by
 * raycasting directly, clicks by feeding input and running frames, and listener rules by calling
 * Press() without a pointer. Fed events take effect when a frame runs, so each expectation on them
 * comes after Frames or Tap. The last test sends clicks through a script and reads the captured
 * log.
 */
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class EventTest : public UiTest {};

// Centre of the 1080 x 1920 screen set by the fixture. The canvas scale is 1 there, so an anchored
// offset adds directly as pixels: an image at {-300, 0} is centred on (240, 960).
const Vector2 kCentre{540, 960};

TEST_F(EventTest, TopmostHitFollowsCanvasOrderThenHierarchy) {
    GameObject* high = MakeCanvas("High", 5);  // created first, yet drawn above
    GameObject* low = MakeCanvas("Low", 2);
    Image* a = MakeImage(high, "A");
    Image* b = MakeImage(low, "B");
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &a->GetGameObject());
    // Order 10 now beats 5, and the next raycast must see it without a frame in between.
    low->GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &b->GetGameObject());

    Image* later = MakeImage(low, "Later");  // a later sibling draws above in the same canvas
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &later->GetGameObject());
    later->SetRaycastTarget(false);
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &b->GetGameObject());
    // A and B remain. Later still lies under the point but no longer counts as a target.
    EXPECT_EQ(EventSystem::RaycastAll(kCentre).size(), 2u);
    // The images are 200 wide around the centre, covering 440 to 640 across and 860 to 1060 up, so
    // (5, 5) lies outside them.
    EXPECT_EQ(EventSystem::RaycastTopmost({5, 5}), nullptr);

    // A nested canvas inside the lower canvas, with override sorting, rises above everything.
    RectTransform* holder = MakeRect(high, "Nested", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* nested = holder->GetGameObject().AddComponent<Canvas>();
    holder->GetGameObject().AddComponent<GraphicRaycaster>();
    Image* inner = MakeImage(&holder->GetGameObject(), "Inner");
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &b->GetGameObject());  // inherits order 5 < 10
    // Both calls matter: without the override the nested canvas keeps its inherited order, and 20
    // is needed to beat the 10 of the lower canvas.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(20);
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &inner->GetGameObject());
}

TEST_F(EventTest, BackFacingGraphicsHitOnlyWhenReversedAreNotIgnored) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage(canvas, "Flipped");
    // A half turn about the vertical axis through the central pivot leaves the outline in place.
    // The point is inside it in both checks, and only the facing differs.
    img->GetTransform().SetLocalRotation(Euler(0, 180, 0));
    auto* raycaster = canvas->GetComponent<GraphicRaycaster>();
    raycaster->IgnoreReversedGraphics = true;
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), nullptr);
    raycaster->IgnoreReversedGraphics = false;
    EXPECT_EQ(EventSystem::RaycastTopmost(kCentre), &img->GetGameObject());
}

TEST_F(EventTest, ButtonsClickOnlyWhenInteractableAndPointerDownVariantOnPress) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    // The two squares cover 140 to 340 and 740 to 940 across, so a tap on one cannot reach the
    // other.
    Image* plain = MakeImage(canvas, "Plain", {-300, 0});
    Image* quick = MakeImage(canvas, "Quick", {300, 0});
    auto* button = plain->GetGameObject().AddComponent<Button>();
    auto* downButton = quick->GetGameObject().AddComponent<PointerDownButton>();
    int clicks = 0, quickClicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    downButton->onClick.AddListener([&] { ++quickClicks; });
    const Vector2 plainAt = kCentre + Vector2(-300, 0), quickAt = kCentre + Vector2(300, 0);

    Tap(plainAt);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // The tint is read straight after the switch, so SetInteractable has to apply it at once and
    // not on the next frame.
    EXPECT_EQ(plain->GetTint(), button->DisabledColor);
    Tap(plainAt);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    EXPECT_EQ(plain->GetTint(), button->NormalColor);

    // pressed on the button, released elsewhere: no click
    InputFeed::PointerDown(plainAt);
    // The press needs a frame of its own here, or the pressed tint could not be observed before
    // the release.
    Frames(1);
    EXPECT_EQ(plain->GetTint(), button->PressedColor);
    InputFeed::PointerUp({10, 10});
    Frames(1);
    EXPECT_EQ(clicks, 1);

    InputFeed::PointerDown(quickAt);
    Frames(1);
    EXPECT_EQ(quickClicks, 1);  // already on the press
    InputFeed::PointerUp(quickAt);
    Frames(1);
    EXPECT_EQ(quickClicks, 1);  // and not again on the release
    downButton->SetInteractable(false);
    Tap(quickAt);
    EXPECT_EQ(quickClicks, 1);
}

// On a slow frame a whole tap, or a touch, falls between two input phases.
TEST_F(EventTest, ATapWithinOneFrameStillClicks) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    auto* button = MakeImage(canvas, "B")->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Both events wait for the same frame. Input that looked only at the final state would see a
    // raised pointer and lose the click, so the events have to be handled in order.
    InputFeed::PointerDown(kCentre);
    InputFeed::PointerUp(kCentre);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    InputFeed::TouchDown(3, kCentre);
    InputFeed::TouchUp(3, kCentre);
    Frames(1);
    EXPECT_EQ(clicks, 2);
    // Idle frames would expose a press or release that stayed queued and was played again.
    Frames(2);
    EXPECT_EQ(clicks, 2);  // and once only
}

TEST_F(EventTest, ListenersAreRemovedByOwnerAndDroppedWithTheirOwner) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    auto* button = MakeImage(canvas, "B")->GetGameObject().AddComponent<Button>();
    GameObject* owner = GameObject::Create("Owner");
    GameObject* other = GameObject::Create("Other");
    int byOwner = 0, byOther = 0;
    button->onClick.AddListener(owner, [&] { ++byOwner; });
    button->onClick.AddListener(other, [&] { ++byOther; });
    // Both listeners hear this press and only the second hears the next one, which gives 1 and 2.
    // The third press comes after the other owner is destroyed and adds nothing.
    button->Press();
    button->onClick.RemoveListener(owner);
    button->Press();
    EXPECT_EQ(byOwner, 1);
    EXPECT_EQ(byOther, 2);
    DestroyImmediate(other);
    button->Press();
    EXPECT_EQ(byOther, 2);
    // Read after a press, so the entry may be dropped either when its owner dies or when the event
    // next fires.
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);
}

TEST_F(EventTest, AThrowingListenerIsLoggedAndTheNextOneStillHearsTheClick) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    auto* button = MakeImage(canvas, "B")->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    // Added ahead of the counter: if it ran last, the count would say nothing about calls
    // continuing after a throw.
    button->onClick.AddListener([] { throw 5; });  // not a std::exception
    button->onClick.AddListener([&] { ++clicks; });
    button->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(LogHas("UI event listener failed: unknown exception"));
}

TEST_F(EventTest, ScreenToRectangleMissesWhenTheRayMissesThePlane) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    RectTransform* rt = MakeImage(canvas, "R")->GetRectTransform();
    // The pivot is the rectangle's centre and the scale is 1, so the pixel offset comes back
    // unchanged as the local point.
    auto hit = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, kCentre + Vector2(30, -40));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 30, 1e-3f);
    EXPECT_NEAR(hit->y, -40, 1e-3f);

    // With the rectangle in the plane z = 0, the distance along a ray is -origin.z / direction.z.
    // The first case divides by zero, and the other two give -10, a crossing behind the origin
    // that must not count as a hit.
    struct Case {
        const char* what;
        Vector3 origin, direction;
    } misses[] = {
        {"parallel to the plane", {540, 960, -10}, {1, 0, 0}},
        {"pointing away", {540, 960, -10}, {0, 0, -1}},
        {"plane behind the origin", {540, 960, 10}, {0, 0, 1}},
    };
    for (const Case& c : misses) {
        EXPECT_FALSE(RectTransformUtility::RayToWorldPointInRectangle(*rt, c.origin, c.direction)) << c.what;
    }
    // A rectangle turned edge-on to the screen is never hit by screen rays.
    rt->GetTransform().SetLocalRotation(Euler(0, 90, 0));
    // The plane now contains the z direction. A 90 degree turn in floats rarely gives an exact
    // zero, so the parallel test needs a tolerance.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, kCentre));
}

// A scripted click on a covered element presses the cover; the run says so instead of staying
// silent about a button that never fires.
TEST_F(EventTest, ScriptedClickOnACoveredElementSaysWhatTakesThePress) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* start = MakeImage(canvas, "Start");
    int clicks = 0;
    start->GetGameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Each call runs a fresh player until its status leaves Running. A failed ASSERT_TRUE returns
    // from this lambda only, and the test goes on.
    auto play = [](const std::string& text) {
        ScriptPlayer player;
        ASSERT_TRUE(player.Load(text, "t.script")) << player.GetError();
        while (player.Advance() == ScriptStatus::Running)
            Frames(1);
    };

    play("click Canvas/Start\n");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Log::CapturedContains("is covered"));

    MakeImage(canvas, "Cover", {0, 0}, 1000);  // a later sibling, drawn and hit above
    // The cover is 1000 units wide and takes this press, so the count stays at 1 from the first
    // run.
    play("click Canvas/Start\n");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Log::CapturedContains("'Start' is covered at its centre by 'Cover'"));
}

}  // namespace
}  // namespace engine::testing
