// UI frame cost: layout and draw-list build of a panel-sized tree (300 widgets, ~2,000 glyphs).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Child order follows call order, and the size and position are set after the anchors. The
// returned pointer is borrowed; callers use it to reach the GameObject and add the graphic.
RectTransform* Rect(Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create("W");
    go->GetTransform().SetParent(&parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Borrowed pointers into the scene, to be used before the closing Engine::Reset. texts holds
// labels and values for counting glyphs; values holds just the ones the churn benchmark rewrites.
struct Panel {
    std::vector<Text*> texts, values;
    int widgets = 0;
    size_t glyphs = 0;
};

// 60 rows of: a rounded card with a shadow, a round icon, a pill button, a label and a value.
Panel BuildPanel() {
    // Each benchmark builds its own panel, so start from a reset engine rather than adding to the
    // previous scene.
    Engine::Reset();
    RegisterUiComponents();
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    Panel panel;
    for (int row = 0; row < 60; ++row) {
        // Rows step down by 31 with cards 28 high, leaving a gap of 3: row 0 sits at -40, row 1 at
        // -71 and row 59 at -1869.
        RectTransform* card =
            Rect(canvas->GetTransform(), {0, 1}, {1, 1}, {0, -40.0f - row * 31.0f}, {-40, 28});
        auto* bg = card->GetGameObject().AddComponent<Image>();
        bg->SetShape(ImageShape::RoundedRectangle);
        bg->SetCornerRadius(12);
        bg->SetGradient({0.9f, 0.9f, 1, 1});
        bg->SetShadow({0, 0, 0, 0.3f}, {0, -3}, 8);
        auto* icon = Rect(card->GetTransform(), {0, 0.5f}, {0, 0.5f}, {20, 0}, {26, 26})
                         ->GetGameObject()
                         .AddComponent<Image>();
        icon->SetShape(ImageShape::Circle);
        auto* button = Rect(card->GetTransform(), {1, 0.5f}, {1, 0.5f}, {-90, 0}, {150, 26})
                           ->GetGameObject()
                           .AddComponent<Image>();
        button->SetShape(ImageShape::Pill);
        auto* label = Rect(card->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {-300, 0})
                          ->GetGameObject()
                          .AddComponent<Text>();
        label->SetFontSize(22);
        // The level stays a single digit, so labels have the same length in each row and the glyph
        // load is even.
        label->SetText("升级 Tentacles level " + std::to_string(row % 10) + " +25% speed");
        auto* value = Rect(button->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                          ->GetGameObject()
                          .AddComponent<Text>();
        value->SetFontSize(20);
        value->SetText("1.25K 🪙 x2");
        panel.values.push_back(value);
        panel.texts.insert(panel.texts.end(), {label, value});
        // Card, icon, button, label and value; 60 rows give 300. The canvas itself is not counted.
        panel.widgets += 5;
    }
    DrawList2D warm;
    UiSystem::BuildDrawList(warm);  // rasterise the glyphs once
    // Counted once from the initial texts, so the number does not follow later text changes.
    for (Text* t : panel.texts)
        panel.glyphs += t->GetLayout().quads.size();
    return panel;
}

// A steady frame: nothing changed, so meshes come from the graphics' caches.
void BM_UiLayout(benchmark::State& state) {
    // Built outside the timed loop, so setup and the first glyph pass stay out of the measurement.
    Panel panel = BuildPanel();
    DrawList2D list;
    for (auto _ : state) {
        // Without this the list would grow with each iteration, and the vertices counter below
        // would report more than one frame.
        list.Clear();
        UiSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // One item is one frame, so the items-per-second figure reads as frames per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["widgets"] = panel.widgets;
    state.counters["glyphs"] = static_cast<double>(panel.glyphs);
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    Engine::Reset();
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

// A busy frame: every counter text changes, so those texts lay out again.
void BM_UiLayoutTextChurn(benchmark::State& state) {
    Panel panel = BuildPanel();
    DrawList2D list;
    int frame = 0;
    for (auto _ : state) {
        // Incremented before use, and taken modulo 1000 below: successive frames always differ
        // (999.5K is followed by 0.5K) while the number keeps to three digits at most.
        ++frame;
        // Changes 60 of the 120 texts; the labels stay as they were. Building the strings is part
        // of the measured time.
        for (Text* t : panel.values)
            t->SetText(std::to_string(frame % 1000) + ".5K 🪙");
        list.Clear();
        UiSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_UiLayoutTextChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
