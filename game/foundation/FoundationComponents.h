// Registers the foundation's component types so content files can name them.
#pragma once

namespace game {

void RegisterFoundationComponents();

}  // namespace game
