// Palette: the colours that tell good from bad (gates that add or cut, rival tips one can or
// cannot beat). The authored red/green, or a blue/orange one that colour-blind players can tell
// apart. Shapes go with both, so colour is never the only cue.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace game {

enum class PaletteMode { RedGreen = 0, BlueOrange = 1 };

class Palette {
public:
    static PaletteMode GetMode();
    /// Changes the palette; a value that names none is taken as the authored one.
    static void SetMode(int mode);
    /// The colour for "good" (adds, beatable) and "bad" (cuts, too strong) in the current palette.
    static engine::Color Good();
    static engine::Color Bad();
    /// The authored colour recoloured for the current palette: reds become Bad, greens Good
    /// (keeping alpha); anything else is kept.
    static engine::Color Map(const engine::Color& authored);
    /// Grows with every change, so coloured things can tell when to repaint.
    static uint64_t GetRevision();
};

}  // namespace game
