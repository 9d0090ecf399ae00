// Registers the skin and evolution panels and their list entries, so their templates can name them.
#pragma once

namespace game {

void RegisterSkinComponents();

}  // namespace game
