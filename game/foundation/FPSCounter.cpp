/*
 * Counts frames against unscaled time and writes the average rate to a label on a canvas of its
 * own. Awake builds that canvas as a separate object, so the enable, disable and destroy callbacks
 * each pass their change on to it. Update then refreshes the text once per interval.
 */
#include "game/foundation/FPSCounter.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr float kInterval = 0.5f;    // seconds of real time per measurement
constexpr int kSortingOrder = 3000;  // above every panel and the advertisement overlay
}  // namespace

void FPSCounter::Awake() {
    // Its own root canvas in screen pixels (no scaler), like an immediate-mode debug label.
    engine::GameObject* overlay = engine::GameObject::Create("FPSCounter");
    // The overlay is not a child of this object, so it has to be made persistent separately or a
    // scene load would remove it while the counter lives on.
    if (GetGameObject().GetScene() == &engine::SceneManager::GetPersistentScene())
        engine::DontDestroyOnLoad(overlay);
    overlay->AddComponent<engine::RectTransform>();
    overlay->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    engine::GameObject* labelObject = engine::GameObject::Create("Label");
    labelObject->GetTransform().SetParent(&overlay->GetTransform(), false);
    auto* rect = labelObject->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    // Anchors and pivot sit at the top-left corner and y points up, so -100 moves the label down.
    rect->SetAnchoredPosition({100, -100});
    rect->SetSizeDelta({200, 200});
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetFontSize(40);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color::White());
    label->SetRaycastTarget(false);
    m_Overlay = overlay;
    m_Label = label;
}

void FPSCounter::OnEnable() {
    // The overlay can be freed before this component, hence the test before each use.
    if (m_Overlay)
        m_Overlay->SetActive(true);
}

void FPSCounter::OnDisable() {
    if (m_Overlay)
        m_Overlay->SetActive(false);
}

void FPSCounter::OnDestroy() {
    if (m_Overlay)
        engine::Destroy(m_Overlay.Get());
}

void FPSCounter::Update() {
    ++m_Frames;
    m_Elapsed += engine::Time::GetUnscaledDeltaTime();
    if (m_Elapsed < kInterval)
        return;
    // Divides by the time really elapsed, which overshoots the interval: 31 frames in 0.52 s show
    // as 59.62.
    m_Fps = static_cast<float>(m_Frames) / m_Elapsed;
    m_Frames = 0;
    m_Elapsed = 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "FPS:%.2f", static_cast<double>(m_Fps));
    if (m_Label)
        m_Label->SetText(text);
}

}  // namespace game
