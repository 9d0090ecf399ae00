// ResourcesType: what an unlock zone takes in payment.
#pragma once

namespace game {

enum class ResourcesType { Power = 0, Diamonds = 1 };

}  // namespace game
