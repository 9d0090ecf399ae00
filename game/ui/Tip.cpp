/*
 * Plays a pop, rise and fade each time the tip is enabled, and puts everything back when it is
 * disabled. Awake gathers the visible parts once, and OnEnable builds a fresh sequence over them.
 * The tweens are given end values only, so each show relies on OnDisable having left scale 0,
 * height 0 and full alpha.
 */
#include "game/ui/Tip.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {

// Both callbacks hold a Ref, so a part destroyed during the fade is skipped instead of touched.
template <class T>
engine::Tween FadeColour(T& part, float endAlpha, float duration) {
    engine::Ref<T> ref(&part);
    return engine::Tween::To([ref] { return ref ? ref->GetColor().a : 0.0f; },
                             [ref](float a) {
                                 if (!ref)
                                     return;
                                 // The colour is read again at each step, so a tint changed during
                                 // the fade is kept and only alpha is driven.
                                 engine::Color c = ref->GetColor();
                                 c.a = a;
                                 ref->SetColor(c);
                             },
                             endAlpha, duration)
        .SetTarget(&part);
}

template <class T>
void SetAlpha(T& part, float a) {
    engine::Color c = part.GetColor();
    c.a = a;
    part.SetColor(c);
}

}  // namespace

void Tip::Awake() {
    TipTra = GetTransform().Find("Tip");
    // Without the child the lists stay empty, and OnEnable and OnDisable have nothing to move or
    // fade.
    if (!TipTra)
        return;
    engine::GameObject& tip = TipTra->GetGameObject();
    for (auto* image : tip.GetComponentsInChildren<engine::Image>(true))
        AllImages.emplace_back(image);
    for (auto* text : tip.GetComponentsInChildren<engine::Text>(true))
        AllTexts.emplace_back(text);
    for (auto* sprite : tip.GetComponentsInChildren<engine::SpriteRenderer>(true))
        m_Sprites.emplace_back(sprite);
    for (auto* text : tip.GetComponentsInChildren<engine::TextMesh>(true))
        m_WorldTexts.emplace_back(text);
}

void Tip::OnEnable() {
    // Ends any earlier show before its handle is replaced, so two sequences never drive the same
    // transform.
    sequence.Kill();
    if (!TipTra)
        return;
    engine::Transform& tra = *TipTra;
    sequence = engine::Sequence::Create();
    sequence.Insert(0.0f, engine::DOScale(tra, 1.0f, 0.3f));
    // The steps overlap: the rise starts before the pop ends at 0.3 s, and the fade starts at 0.6
    // s while the rise runs on to 0.78 s.
    sequence.Insert(0.18f, engine::DOLocalMoveY(tra, LocalH, 0.6f));
    for (const auto& image : AllImages) {
        if (image)
            sequence.Insert(0.6f, engine::DOFade(*image, 0.0f, 0.6f));
    }
    for (const auto& text : AllTexts) {
        if (text)
            sequence.Insert(0.6f, engine::DOFade(*text, 0.0f, 0.6f));
    }
    for (const auto& sprite : m_Sprites) {
        if (sprite)
            sequence.Insert(0.6f, FadeColour(*sprite, 0.0f, 0.6f));
    }
    for (const auto& text : m_WorldTexts) {
        if (text)
            sequence.Insert(0.6f, FadeColour(*text, 0.0f, 0.6f));
    }
    sequence.Play();
}

void Tip::OnDisable() {
    // A show still running would otherwise undo the reset below.
    sequence.Kill();
    if (TipTra) {
        TipTra->SetLocalPosition(engine::Vector3(0.0f));
        TipTra->SetLocalScale(engine::Vector3(0.0f));
    }
    for (const auto& image : AllImages) {
        if (image)
            image->SetAlpha(1.0f);
    }
    for (const auto& text : AllTexts) {
        if (text)
            text->SetAlpha(1.0f);
    }
    for (const auto& sprite : m_Sprites) {
        if (sprite)
            SetAlpha(*sprite, 1.0f);
    }
    for (const auto& text : m_WorldTexts) {
        if (text)
            SetAlpha(*text, 1.0f);
    }
}

// Looks the label up from the root on each call, so it does not depend on Awake having run. A tip
// without the label is left as it is.
void Tip::SetTipText(engine::Transform& tipRoot, const std::string& text) {
    engine::Transform* label = tipRoot.Find("Tip/Text");
    if (label == nullptr)
        return;
    if (auto* ui = label->GetGameObject().GetComponent<engine::Text>())
        ui->SetText(text);
    if (auto* world = label->GetGameObject().GetComponent<engine::TextMesh>())
        world->SetText(text);
}

}  // namespace game
