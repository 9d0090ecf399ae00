/*
 * Drives a scroll view, a joystick and a text field with synthetic input and compares their state
 * with worked numbers. Each test builds its own canvas, sends events through InputFeed and steps a
 * frame before it checks what an event did. During a drag the pointer stays down from one move to
 * the next, so the cases inside a test run in order and start from the state the previous ones
 * left.
 */
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class WidgetTest : public UiTest {};

// Widgets placed at {0, 0} are expected to be centred on this pixel, so offsets added to it are
// distances from the widget's middle.
const Vector2 kCentre{540, 960};

TEST_F(WidgetTest, ScrollPositionMapsToContentOffset) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    RectTransform* view =
        MakeRect(canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    view->GetGameObject().AddComponent<Image>();
    view->GetGameObject().AddComponent<RectMask2D>();
    // content anchored to the top of the viewport, 1000 tall
    RectTransform* content =
        MakeRect(&view->GetGameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->Content = content;
    scroll->Viewport = view;

    // The content is 1000 tall and the viewport 400, which leaves 600 units to scroll. The offset
    // is (1 - normalized) * 600, so 0.25 gives 450. The inputs -1 and 2 must clamp to the two
    // ends, and the getter must return the clamped value.
    struct Case {
        float normalized, anchoredY;
    } cases[] = {{1, 0}, {0, 600}, {0.5f, 300}, {0.25f, 450}, {-1, 600}, {2, 0}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->GetAnchoredPosition().y, c.anchoredY, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), Clamp01(c.normalized), 1e-4f) << c.normalized;
    }

    // Dragging up by 200 pixels scrolls down by 200 units and stays inside the range.
    scroll->SetVerticalNormalizedPosition(1);
    InputFeed::PointerDown(kCentre);
    Frames(1);
    // Ten moves of 20 pixels make 200. The exact result means that none of the travel since the
    // press may be lost before the drag begins.
    for (int i = 1; i <= 10; ++i) {
        InputFeed::PointerMove(kCentre + Vector2(0, 20.0f * i));
        Frames(1);
    }
    EXPECT_NEAR(content->GetAnchoredPosition().y, 200, 1e-3f);
    // The pointer ends 1800 pixels above the press, three times the scroll range. The position is
    // checked while the pointer is still down, so the limit has to hold during the drag and not
    // only after release.
    for (int i = 1; i <= 40; ++i) {
        InputFeed::PointerMove(kCentre + Vector2(0, 200 + 40.0f * i));
        Frames(1);
    }
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0, 1e-4f);
    InputFeed::PointerUp(kCentre + Vector2(0, 1800));
    Frames(30);
    EXPECT_GE(scroll->GetVerticalNormalizedPosition(), -1e-4f);

    // Content shorter than the viewport stays at the top.
    content->SetSizeDelta({0, 300});
    // Asks for the bottom on purpose: 300 units of content in a 400 unit viewport leave no range,
    // so the offset must stay 0.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->GetAnchoredPosition().y, 0, 1e-3f);
}

TEST_F(WidgetTest, JoystickClampsToUnitLengthAndReturnsToZeroOnRelease) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* area = MakeImage(canvas, "Joystick", {0, 0}, 400);  // radius 200
    RectTransform* knob = MakeImage(&area->GetGameObject(), "Knob", {0, 0}, 120)->GetRectTransform();
    // The knob lies over the area. With its raycasts off, the pointer events go to the area, which
    // holds the Joystick.
    knob->GetGameObject().GetComponent<Image>()->SetRaycastTarget(false);
    auto* stick = area->GetGameObject().AddComponent<Joystick>();
    stick->Handle = knob;
    std::vector<Vector2> reported;
    stick->onValueChanged.AddListener([&](Vector2 v) { reported.push_back(v); });

    InputFeed::PointerDown(kCentre + Vector2(100, 0));
    Frames(1);
    EXPECT_NEAR(stick->GetValue().x, 0.5f, 1e-4f);
    EXPECT_NEAR(knob->GetAnchoredPosition().x, 100, 1e-3f);

    // The value is the offset divided by the radius of 200, cut to length 1 with its direction
    // kept. {-300, -400} is 500 long, so it becomes {-0.6, -0.8}; {-50, 0} gives -0.25. The
    // pointer leaves the area without a release, and the stick must keep following it.
    struct Case {
        Vector2 offset, expect;
    } cases[] = {
        {{0, 100}, {0, 0.5f}}, {{600, 0}, {1, 0}}, {{-300, -400}, {-0.6f, -0.8f}}, {{-50, 0}, {-0.25f, 0}}};
    for (const Case& c : cases) {
        InputFeed::PointerMove(kCentre + c.offset);
        Frames(1);
        EXPECT_NEAR(stick->GetValue().x, c.expect.x, 1e-4f);
        EXPECT_NEAR(stick->GetValue().y, c.expect.y, 1e-4f);
        EXPECT_LE(glm::length(stick->GetValue()), 1.0f + 1e-5f);
    }
    InputFeed::PointerUp(kCentre + Vector2(-50, 0));
    Frames(1);
    EXPECT_EQ(stick->GetValue(), Vector2(0, 0));
    EXPECT_EQ(knob->GetAnchoredPosition(), Vector2(0, 0));
    // Emptied after the release, so the checks below see only what the following frames report.
    reported.clear();
    Frames(3);  // fixed steps keep reporting, now zero
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), Vector2(0, 0));
}

TEST_F(WidgetTest, InputFieldKeepsOnlyWhatItsContentTypeAllows) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* box = MakeImage(canvas, "Field", {0, 0}, 300);
    auto* label = MakeImage(&box->GetGameObject(), "Label")->GetGameObject().AddComponent<Text>();
    auto* field = box->GetGameObject().AddComponent<InputField>();
    field->TextComponent = label;
    // IntegerNumber keeps a minus only at the start and drops the letter and the point.
    // DecimalNumber also keeps the first point, so "12a.5.3-" loses the letter, the second point
    // and the late minus.
    struct Case {
        InputContentType type;
        const char* typed;
        const char* expect;
    } cases[] = {{InputContentType::Standard, "ab 关", "ab 关"},
                 {InputContentType::IntegerNumber, "-12a.5-", "-125"},
                 {InputContentType::DecimalNumber, "12a.5.3-", "12.53"}};
    for (const Case& c : cases) {
        field->ContentType = c.type;
        // The text has to be empty first, or the minus of "-12a.5-" would not be typed at the
        // start.
        field->SetText("");
        Tap(kCentre);
        ASSERT_TRUE(field->IsFocused());
        InputFeed::Text(c.typed);
        Frames(1);
        EXPECT_EQ(field->GetText(), c.expect);
        EXPECT_EQ(label->GetText(), c.expect);
    }
    // Carries on from the last case, whose text is "12.53"; one press removes one character.
    InputFeed::KeyDown(Key::Backspace);
    Frames(1);
    InputFeed::KeyUp(Key::Backspace);
    Frames(1);
    EXPECT_EQ(field->GetText(), "12.5");
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Tap({10, 10});  // tapping elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "12.5");
    // Typed without focus, so it must change nothing.
    InputFeed::Text("9");
    Frames(1);
    EXPECT_EQ(field->GetText(), "12.5");
}

}  // namespace
}  // namespace engine::testing
