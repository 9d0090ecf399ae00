// Registers the runner camera's component types for content files.
#pragma once

namespace game {

void RegisterCameraComponents();

}  // namespace game
