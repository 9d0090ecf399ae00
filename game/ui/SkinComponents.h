// Registers the skin panel and its list entries, so their templates can name them.
#pragma once

namespace game {

void RegisterSkinComponents();

}  // namespace game
