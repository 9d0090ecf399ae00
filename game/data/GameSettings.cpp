/*
 * Supplies defaults for the settings, declares their saved fields and passes the two sound
 * switches to the audio buses.
 */
#include "game/data/GameSettings.h"

#include "engine/audio/Audio.h"

namespace game {

// The switches mean "on" and the buses take "muted", hence the negation; call it again after
// changing either switch.
void GameSettings::ApplySound() const {
    engine::Audio::SetMuted(engine::AudioBus::Effects, !Sound);
    engine::Audio::SetMuted(engine::AudioBus::Music, !Music);
}

void GameSettings::InitDefault() {
    Language.clear();
    Palette = 0;
    Sound = true;
    Music = true;
    Vibration = true;
}

void GameSettings::VisitFields(SaveFieldVisitor& v) {
    v("Language", Language);
    v("Palette", Palette, 0, 1);
    v("Sound", Sound);
    v("Music", Music);
    v("Vibration", Vibration);
}

}  // namespace game
