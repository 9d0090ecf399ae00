// DisplaySettings: the language and palette rows of the settings panel. The language button steps
// through the languages that have a string table; the palette switch turns the colour-blind
// palette on and off. Both take effect at once and are saved in the settings record.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class DisplaySettings final : public engine::Behaviour {
    POLYPOD_COMPONENT(DisplaySettings)
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the next language and saves the choice.
    void NextLanguage();
    /// Turns the colour-blind palette on or off and saves the choice.
    void TogglePalette();

    /// "Language/Value": the button showing the current language's name.
    engine::Ref<engine::Button> LanguageBtn;
    /// "Palette/Switch": on with the colour-blind palette.
    engine::Ref<engine::Button> PaletteBtn;

private:
    void RefreshSwitch();
};

}  // namespace game
