/*
 * Handles the two settings rows while they are enabled. Each button handler applies its change to
 * Localization or Palette first, then copies it into DataContral::settings and saves that record.
 * Without a settings record the change still takes effect but is not stored. The switch is drawn
 * from Palette's current mode, so it needs no state of its own.
 */
#include "game/ui/DisplaySettings.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/foundation/Palette.h"

namespace game {

namespace {

engine::Button* ButtonAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

void SaveSettings() {
    if (DataContral::settings)
        DataContral::Save(*DataContral::settings);
}

}  // namespace

void DisplaySettings::Awake() {
    LanguageBtn = ButtonAt(GetTransform(), "Language/Value");
    PaletteBtn = ButtonAt(GetTransform(), "Palette/Switch");
}

// Handlers are added on enable and removed on disable, so reopening the panel never leaves two on
// one button, which would step two languages per press. The switch is redrawn because the mode may
// have changed while the row was hidden.
void DisplaySettings::OnEnable() {
    if (LanguageBtn)
        LanguageBtn->onClick.AddListener(this, [this] { NextLanguage(); });
    if (PaletteBtn)
        PaletteBtn->onClick.AddListener(this, [this] { TogglePalette(); });
    RefreshSwitch();
}

void DisplaySettings::OnDisable() {
    if (LanguageBtn)
        LanguageBtn->onClick.RemoveListener(this);
    if (PaletteBtn)
        PaletteBtn->onClick.RemoveListener(this);
}

void DisplaySettings::NextLanguage() {
    const auto& languages = Localization::GetLanguages();
    auto it = std::find(languages.begin(), languages.end(), Localization::GetLanguage());
    // The last language wraps to the first, and a current language missing from the list also
    // leads to the first. With three languages, the second leads to the third and the third to the
    // first.
    const std::string& next =
        (it == languages.end() || it + 1 == languages.end()) ? languages.front() : *(it + 1);
    // A language that SetLanguage refuses is not written to the settings.
    if (!Localization::SetLanguage(next))
        return;
    if (DataContral::settings)
        DataContral::settings->Language = next;
    SaveSettings();
}

void DisplaySettings::TogglePalette() {
    // This is the state being switched to, not the present one: when the mode is not BlueOrange,
    // on is true and mode 1 is set and saved.
    const bool on = Palette::GetMode() != PaletteMode::BlueOrange;
    Palette::SetMode(on ? 1 : 0);
    if (DataContral::settings)
        DataContral::settings->Palette = on ? 1 : 0;
    SaveSettings();
    RefreshSwitch();
}

void DisplaySettings::RefreshSwitch() {
    if (!PaletteBtn)
        return;
    const bool on = Palette::GetMode() == PaletteMode::BlueOrange;
    if (auto* image = PaletteBtn->GetGameObject().GetComponent<engine::Image>())
        image->SetColor(on ? engine::Color{0.29f, 0.87f, 0.5f, 1.0f}
                           : engine::Color{0.8f, 0.82f, 0.86f, 1.0f});
    if (engine::Transform* knob = PaletteBtn->GetTransform().Find("Knob")) {
        // The knob moves only sideways, 33 units to either side of its anchor, and keeps its
        // height.
        if (auto* rect = knob->GetGameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({on ? 33.0f : -33.0f, rect->GetAnchoredPosition().y});
    }
}

}  // namespace game
