// Registers the main panel's component types (panel, cards, advertisement button, tip panel) and
// connects the runner's calls into the main panel.
#pragma once

namespace game {

void RegisterMainPanelComponents();

}  // namespace game
