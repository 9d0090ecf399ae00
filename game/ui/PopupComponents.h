// Registers the reward popups: the new-level, new-skin and offline-earnings panels.
#pragma once

namespace game {

void RegisterPopupComponents();

}  // namespace game
