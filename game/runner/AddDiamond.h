// AddDiamond: a diamond picked up on the track adds one coin through the main panel and sends a
// coin flying from where it was into the money counter.
#pragma once

#include <functional>

#include "engine/math/Math.h"

namespace game {

struct AddDiamondHooks {
    /// MainPanel.ShowMoneyTra: the coin flight from a UI-plane position; installed by the main
    /// panel, skipped while unset.
    static inline std::function<void(const engine::Vector3& pos)> ShowMoneyTra;
    static void ResetForTests() { ShowMoneyTra = nullptr; }
};

/// Player.AddDiamond: money + 1 (MainPanel.SetMoney), then the coin flight from pos, the
/// diamond's position already converted to the UI plane.
void AddDiamond(const engine::Vector3& pos);

}  // namespace game
