// The layout rules a panel must keep on every screen, checked on a live UI tree: every text and
// every control inside the screen's safe area, no two controls overlapping, no text larger than
// its box at the size it is drawn. Parts clipped away by a mask are not on screen and not checked.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game::testing {

/// One line per fault, naming the object's path below root; empty when the layout holds.
std::vector<std::string> CheckLayout(engine::GameObject& root);

}  // namespace game::testing
