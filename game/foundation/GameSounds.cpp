/*
 * Plays named effects through the engine's audio, and turns a gate's signed number into a choice
 * of sound and a pitch factor.
 */
#include "game/foundation/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace game {

// Kept by hand: a constant added to the class must be added here too, or content checks will not
// see it.
const std::vector<std::string>& GameSounds::All() {
    static const std::vector<std::string> names = {
        Start,     GatePlus, GateMinus, Cut,      Grow,       Coin,       CoinShower,     RivalBeaten,
        Knockback, Drop,     Finish,    WhipGrow, WhipStrike, BossImpact, MultiplierTick, MultiplierStop,
        Win,       Fail,     Purchase,  Refused,  Evolution,  Grab,       DiamondDrop,    ZoneOpen};
    return names;
}

void GameSounds::Play(const char* name) {
    engine::Audio::PlayEffect(name);
}

// The floor of 1 keeps log2 from going negative. For 2, 3 semitones give 2^(3/12), about 1.19; for
// -2, about 0.84.
float GameSounds::GatePitch(float value) {
    // Three semitones per doubling: +2 a minor third up, +10 a minor seventh, +16 and more an octave.
    const float semitones = std::min(12.0f, 3.0f * std::log2(std::max(std::fabs(value), 1.0f)));
    return std::exp2((value < 0 ? -semitones : semitones) / 12.0f);
}

void GameSounds::Gate(float value) {
    engine::Audio::PlayEffect(value > 0 ? GatePlus : GateMinus, GatePitch(value));
}

}  // namespace game
