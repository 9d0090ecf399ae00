/*
 * Drives the demo panel from installed content the way a player would: a tap on its button, a drag
 * on its joystick, then a fade of its title. Input points are worked out from the live corners of
 * each element, so they follow the panel's anchors on the 540 x 960 screen. The drawing check
 * builds the draw list twice, before and after disabling the button, and compares averaged vertex
 * colours.
 */
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::testing {
namespace {

class DemoPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InstallContent();
        Screen::SetSize(540, 960);
    }
    static Vector2 CentreOf(GameObject& go) {
        const auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    /// Average colour of the draw list's vertices inside the rectangle of the object.
    static Color AverageColourOver(const DrawList2D& list, GameObject& go) {
        const auto c = go.GetComponent<RectTransform>()->GetWorldCorners();
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (const Vertex2D& v : list.vertices) {
            // The margins of 20 and 10 pixels leave out vertices near the border. A rectangle at
            // most 40 wide or 20 high therefore matches nothing.
            if (v.position.x > c[0].x + 20 && v.position.x < c[2].x - 20 && v.position.y > c[0].y + 10 &&
                v.position.y < c[2].y - 10 && v.color.a > 0.99f &&
                v.uv == Vector2(0, 0)) {  // shapes, not glyphs
                sum = {sum.r + v.color.r, sum.g + v.color.g, sum.b + v.color.b, 1};
                ++n;
            }
        }
        // Without a match this avoids dividing by zero. If both averages came back clear, their
        // green difference would be 0 and the comparison would fail, not pass by accident.
        return n ? Color{sum.r / n, sum.g / n, sum.b / n, 1} : Color::Clear();
    }
};

TEST_F(DemoPanelTest, LoadsLaysOutAndReactsToThePointer) {
    GameObject* tpl = Resources::Load("UIDemo/DemoPanel");
    ASSERT_NE(tpl, nullptr);
    GameObject* panel = Instantiate(*tpl);
    Frames(1);
    Transform* start = panel->GetTransform().Find("Card/Start");
    Transform* stick = panel->GetTransform().Find("Card/Joystick");
    ASSERT_TRUE(start && stick);
    auto* button = start->GetGameObject().GetComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(CentreOf(start->GetGameObject()));
    EXPECT_EQ(clicks, 1);

    auto* joystick = stick->GetGameObject().GetComponent<Joystick>();
    const Vector2 c = CentreOf(stick->GetGameObject());
    InputFeed::PointerDown(c);
    Frames(1);
    InputFeed::PointerMove(c + Vector2(400, 0));
    Frames(1);
    EXPECT_NEAR(joystick->GetValue().x, 1.0f, 1e-4f);
    InputFeed::PointerUp(c);
    Frames(1);
    EXPECT_EQ(joystick->GetValue(), Vector2(0, 0));

    DrawList2D list;
    UiSystem::BuildDrawList(list);
    EXPECT_GT(list.commands.size(), 0u);
    const Color enabled = AverageColourOver(list, start->GetGameObject());
    button->SetInteractable(false);
    // Emptied before reuse, so the enabled button's vertices cannot be averaged into the disabled
    // colour.
    list.Clear();
    UiSystem::BuildDrawList(list);
    const Color disabled = AverageColourOver(list, start->GetGameObject());
    EXPECT_GT(enabled.g - disabled.g, 0.1f);  // green turns grey

    auto* title = panel->GetTransform().Find("Card/Title")->GetGameObject().GetComponent<Text>();
    EXPECT_GT(title->GetLayout().quads.size(), 4u);
    DOFade(*title, 0.0f, 0.5f);
    // Forty frames have to span the 0.5 s fade, which needs steps of at least 0.0125 s.
    Frames(40);
    EXPECT_FLOAT_EQ(title->GetAlpha(), 0.0f);
}

}  // namespace
}  // namespace engine::testing
