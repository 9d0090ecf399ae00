// Small builders for UI tests: a screen-space canvas and rectangles with anchors.
#pragma once

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

namespace engine::testing {

// Base fixture that registers the UI components and sets a 1080 x 1920 screen, on which a default
// canvas has scale 1. A derived SetUp that wants another size must set it after calling this one.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiComponents();
        Screen::SetSize(1080, 1920);
    }

    static GameObject* MakeCanvas(const char* name, int order, bool scaler = true) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        if (scaler)
            go->AddComponent<CanvasScaler>();
        go->AddComponent<GraphicRaycaster>();
        // Laid out at once, so the canvas has its size and scale before children are added. Later
        // changes to the screen or scaler need another pass.
        UiSystem::Layout();
        return go;
    }

    // With equal anchors the size is the plain width and height; with stretched anchors it is
    // added to the span, so negative values inset. Unlike MakeCanvas, this runs no layout pass.
    static RectTransform* MakeRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    /// A centred square image of the given size.
    static Image* MakeImage(GameObject* parent, const char* name, Vector2 position = {0, 0},
                            float size = 200) {
        RectTransform* rt =
            MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
        return rt->GetGameObject().AddComponent<Image>();
    }

    // Takes screen pixels, not canvas units. Press and release get a frame each, so two frames
    // have passed on return.
    static void Tap(Vector2 p) {
        InputFeed::PointerDown(p);
        Frames(1);
        InputFeed::PointerUp(p);
        Frames(1);
    }
};

}  // namespace engine::testing
