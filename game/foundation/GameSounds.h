// GameSounds: the game's effects by their names in the sound bank, for the moments a player
// expects to hear, and the gate sound whose pitch follows the gate's number.
#pragma once

#include <string>
#include <vector>

namespace game {

class GameSounds {
public:
    static constexpr const char* Start = "start";
    static constexpr const char* GatePlus = "gate_plus";
    static constexpr const char* GateMinus = "gate_minus";
    static constexpr const char* Cut = "cut";
    static constexpr const char* Grow = "grow";
    static constexpr const char* Coin = "coin";
    static constexpr const char* CoinShower = "coin_shower";
    static constexpr const char* RivalBeaten = "rival_beaten";
    static constexpr const char* Knockback = "knockback";
    static constexpr const char* Drop = "drop";
    static constexpr const char* Finish = "finish";
    static constexpr const char* WhipGrow = "whip_grow";
    static constexpr const char* WhipStrike = "whip_strike";
    static constexpr const char* BossImpact = "boss_impact";
    static constexpr const char* MultiplierTick = "multiplier_tick";
    static constexpr const char* MultiplierStop = "multiplier_stop";
    static constexpr const char* Win = "win";
    static constexpr const char* Fail = "fail";
    static constexpr const char* Purchase = "purchase";
    static constexpr const char* Refused = "refused";
    static constexpr const char* Evolution = "evolution";
    static constexpr const char* Grab = "grab";
    static constexpr const char* DiamondDrop = "diamond_drop";
    static constexpr const char* ZoneOpen = "zone_open";

    /// Every name above, so content checks can find a missing one.
    static const std::vector<std::string>& All();

    static void Play(const char* name);
    /// A gate of the signed value: plus gates ring higher the more they add, minus gates sink
    /// lower the more they take.
    static void Gate(float value);
    /// The pitch factor of a gate's sound (1 for ±1, at most an octave away).
    static float GatePitch(float value);
};

}  // namespace game
