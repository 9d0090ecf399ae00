/*
 * Holds the current good/bad palette and recolours authored colours to fit it. A change of mode
 * raises a revision, which painters can compare with the one they last used. Map sorts a colour by
 * the ratios of its channels before replacing it.
 */
#include "game/foundation/Palette.h"

#include <algorithm>

namespace game {

namespace {

struct State {
    PaletteMode mode = PaletteMode::RedGreen;
    uint64_t revision = 0;
};
State& Current() {
    static State state;
    return state;
}

// Strongly red or strongly green: the hue the authored art uses for bad and good.
bool IsRed(const engine::Color& c) {
    // The ratios keep yellow out: for (1, 0.9, 0), 1 is not above 0.9 * 1.6 = 1.44.
    return c.r > 0.6f && c.r > c.g * 1.6f && c.r > c.b * 1.4f;
}
bool IsGreen(const engine::Color& c) {
    // The blue of Good (0.16, 0.52, 1) fails here, as 0.52 is not above 1.2, so mapping it again
    // leaves it alone.
    return c.g > 0.45f && c.g > c.r * 1.3f && c.g > c.b * 1.2f;
}

}  // namespace

PaletteMode Palette::GetMode() {
    return Current().mode;
}

void Palette::SetMode(int mode) {
    const PaletteMode next = mode == 1 ? PaletteMode::BlueOrange : PaletteMode::RedGreen;
    if (next == Current().mode)
        return;
    Current().mode = next;
    ++Current().revision;
}

engine::Color Palette::Good() {
    return GetMode() == PaletteMode::BlueOrange ? engine::Color{0.16f, 0.52f, 1.0f, 1.0f}
                                                : engine::Color{0.13f, 0.77f, 0.37f, 1.0f};
}

engine::Color Palette::Bad() {
    return GetMode() == PaletteMode::BlueOrange ? engine::Color{1.0f, 0.55f, 0.0f, 1.0f}
                                                : engine::Color{0.94f, 0.27f, 0.27f, 1.0f};
}

engine::Color Palette::Map(const engine::Color& authored) {
    // Authored shades stay as they are here, not flattened to the one Good or Bad.
    if (GetMode() == PaletteMode::RedGreen)
        return authored;
    engine::Color c = IsRed(authored) ? Bad() : IsGreen(authored) ? Good() : authored;
    c.a = authored.a;
    return c;
}

uint64_t Palette::GetRevision() {
    return Current().revision;
}

}  // namespace game
