// Registration of the free-roam mode's components, so content can name them.
#pragma once

namespace game {

void RegisterFreeRoamComponents();

}  // namespace game
