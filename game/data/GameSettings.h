// The player's settings: language, palette and the settings panel's switches. Kept under a key of
// their own so the progress records keep exactly their fields.
#pragma once

#include <string>

#include "game/data/BaseSaveInfo.h"

namespace game {

class GameSettings : public BaseSaveInfo {
public:
    static constexpr const char* TypeName = "Settings";

    /// A language code ("en", "zh"); empty follows the system's preferred locale.
    std::string Language;
    /// 0 the authored red/green palette, 1 the colour-blind blue/orange one.
    int Palette = 0;
    bool Sound = true;
    bool Music = true;
    bool Vibration = true;

    /// The sound and music switches take effect (vibration is read as each haptic plays).
    void ApplySound() const;

    void InitDefault() override;
    void VisitFields(SaveFieldVisitor& v) override;
    const char* GetTypeName() const override { return TypeName; }
};

}  // namespace game
