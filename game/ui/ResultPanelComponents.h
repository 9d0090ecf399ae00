// Registers the win and fail panels and lets the runner's finale open them.
#pragma once

namespace game {

void RegisterResultPanelComponents();

}  // namespace game
