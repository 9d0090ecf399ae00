/*
 * Builds a full-screen card in code and counts it down. Create assembles the object tree and
 * returns the overlay; Update then adds up elapsed time until Duration is reached, or Skip ends it
 * early. The overlay never closes itself: its owner polls IsFinished, reads IsWatched for the
 * outcome and destroys the object.
 */
#include "game/platform/RewardADOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"

namespace game {

namespace {

// Above every panel (the loading panel draws at 1000).
constexpr int kSortingOrder = 2000;

// The size is added to the span between the anchors. Where both anchors are the same point it is
// the plain size; with anchors {0,0} and {1,1} a size of zero fills the parent, as the dim layer
// does.
engine::GameObject* AddRect(engine::GameObject& parent, const char* name, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

engine::Text* AddLabel(engine::GameObject& parent, const char* name, engine::Vector2 position,
                       engine::Vector2 size, float fontSize, const engine::Color& colour, std::string text) {
    engine::GameObject* go = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    // Labels let touches through, so the text on the skip button does not take the press meant for
    // the button.
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

}  // namespace

RewardADOverlay* RewardADOverlay::Create(float seconds) {
    engine::GameObject* root = engine::GameObject::Create("RewardADOverlay");
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    // Halfway between matching the width and the height, so neither screen direction alone decides
    // the card's scale.
    scaler->MatchWidthOrHeight = 0.5f;
    root->AddComponent<engine::GraphicRaycaster>()->IgnoreReversedGraphics = false;

    // The dim layer catches every touch, so nothing under the advertisement reacts.
    engine::GameObject* dim = AddRect(*root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim->AddComponent<engine::Image>()->SetColor({0.02f, 0.02f, 0.06f, 0.88f});

    engine::GameObject* card = AddRect(*root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {820, 560});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->SetShape(engine::ImageShape::RoundedRectangle);
    cardImage->SetCornerRadius(56);
    cardImage->SetColor({0.16f, 0.12f, 0.36f, 1});
    cardImage->SetGradient({0.38f, 0.22f, 0.72f, 1});
    cardImage->SetShadow({0, 0, 0, 0.5f}, {0, -20}, 48);
    AddLabel(*card, "Title", {0, 150}, {760, 110}, 72, engine::Color::White(), Localization::Get("ad.title"));
    AddLabel(*card, "Info", {0, 20}, {760, 90}, 44, {0.85f, 0.82f, 1, 1}, Localization::Get("ad.info"));

    RewardADOverlay* overlay = root->AddComponent<RewardADOverlay>();
    overlay->Duration = seconds;
    overlay->m_Countdown = AddLabel(*card, "Countdown", {0, -130}, {760, 110}, 64, {1, 0.85f, 0.3f, 1}, "");
    // Fills the empty label right away instead of leaving it blank until the first Update.
    // Duration and m_Countdown must both be set by now, since the text is worked out from them.
    overlay->RefreshCountdown();

    // Anchored to the top right corner; the negative offsets move the button inward from it.
    engine::GameObject* skip = AddRect(*root, "Skip", {1, 1}, {1, 1}, {-170, -140}, {260, 110});
    auto* skipImage = skip->AddComponent<engine::Image>();
    skipImage->SetShape(engine::ImageShape::Pill);
    skipImage->SetColor({1, 1, 1, 0.22f});
    skipImage->SetOutline(3, {1, 1, 1, 0.6f});
    auto* button = skip->AddComponent<engine::Button>();
    button->onClick.AddListener(overlay, [overlay] { overlay->Skip(); });
    AddLabel(*skip, "Text", {0, 0}, {240, 100}, 44, engine::Color::White(), Localization::Get("ad.skip"));
    return overlay;
}

void RewardADOverlay::Update() {
    if (m_Finished)
        return;
    // Scaled time would stand still while the game is paused, and the countdown would never end.
    m_Elapsed += engine::Time::GetUnscaledDeltaTime();
    if (m_Elapsed >= Duration) {
        // Set before the refresh below, so the finishing frame already shows the earned text;
        // later frames return at the top.
        m_Watched = true;
        m_Finished = true;
    }
    RefreshCountdown();
}

void RewardADOverlay::Skip() {
    // m_Watched is left alone, which is how an early close differs from a full viewing.
    m_Finished = true;
}

void RewardADOverlay::RefreshCountdown() {
    if (!m_Countdown)
        return;
    // Rounding up keeps a started second on display: with Duration 2 and 0.3 elapsed, 1.7 is left
    // and the label says 2. The max stops a late frame from giving a negative number.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, Duration - m_Elapsed)));
    m_Countdown->SetText(m_Watched ? Localization::Get("ad.earned")
                                   : Localization::Format("ad.countdown", {std::to_string(left)}));
}

}  // namespace game
