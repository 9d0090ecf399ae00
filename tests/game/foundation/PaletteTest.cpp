// The colour-blind palette: which authored colours it recolours, and gates painted anew when it
// changes.
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/Palette.h"
#include "game/foundation/PaletteTint.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

class PaletteTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        // The palette mode is static; without this, a test would leave the recoloured palette on
        // for the next.
        Palette::SetMode(0);
        EngineTest::TearDown();
    }
};

TEST_F(PaletteTest, OnlyRedsAndGreensChangeAndTheyKeepTheirAlpha) {
    const engine::Color red{0.94f, 0.27f, 0.27f, 0.5f}, green{0.36f, 1.0f, 0.48f, 1.0f};
    const engine::Color white{1, 1, 1, 1}, gold{1.0f, 0.89f, 0.42f, 1}, purple{0.49f, 0.23f, 0.93f, 1};
    EXPECT_EQ(Palette::Map(red), red) << "the authored palette keeps everything";
    Palette::SetMode(1);
    struct Case {
        // Red goes in with alpha 0.5 and comes out with the replacement's colour channels but its
        // own 0.5.
        engine::Color in, out;
    } cases[] = {{red, {Palette::Bad().r, Palette::Bad().g, Palette::Bad().b, 0.5f}},
                 {green, Palette::Good()},
                 {white, white},
                 {gold, gold},
                 {purple, purple}};
    for (const Case& c : cases)
        EXPECT_EQ(Palette::Map(c.in), c.out) << c.in.r << "," << c.in.g << "," << c.in.b;
    // Checks the direction of the colours and not exact values, so the shades can be tuned as long
    // as good stays bluer than red and bad redder than blue.
    const engine::Color good = Palette::Good(), bad = Palette::Bad();
    EXPECT_GT(good.b, good.r) << "blue";
    EXPECT_GT(bad.r, bad.b) << "orange";
    // Mode 1 is still on here, so the result shows that an unknown number goes back to the
    // authored palette and doesn't keep the current one.
    Palette::SetMode(7);
    EXPECT_EQ(Palette::GetMode(), PaletteMode::RedGreen) << "an unknown palette is the authored one";
}

TEST_F(PaletteTest, TintedGatesRepaintWhenThePaletteChanges) {
    engine::RegisterRenderComponents();
    RegisterFoundationComponents();
    engine::GameObject* tpl = engine::GameObject::CreateTemplate("Gate");
    auto* renderer = tpl->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial("GateMinus");
    renderer->SetColor({0.94f, 0.27f, 0.27f, 1});
    tpl->AddComponent<PaletteTint>()->AltMaterial = "GateMinusCB";
    // The checks look at the copy, so they also show that the material, the colour and AltMaterial
    // come across from the template.
    engine::GameObject* gate = engine::Instantiate(*tpl);
    auto* drawn = gate->GetComponent<engine::MeshRenderer>();
    Frames(1);
    EXPECT_EQ(drawn->GetMaterial(), "GateMinus");

    Palette::SetMode(1);
    // The mode change alone doesn't touch the renderer; the gate is repainted during the next
    // frame.
    Frames(1);
    EXPECT_EQ(drawn->GetMaterial(), "GateMinusCB");
    EXPECT_EQ(drawn->GetColor(), Palette::Bad());
    // Going back needs the authored material and colour, which the repaint has overwritten on the
    // renderer, so the tint must still know them.
    Palette::SetMode(0);
    Frames(1);
    EXPECT_EQ(drawn->GetMaterial(), "GateMinus");
    EXPECT_EQ(drawn->GetColor(), (engine::Color{0.94f, 0.27f, 0.27f, 1})) << "back to the authored colour";
}

}  // namespace
}  // namespace game
