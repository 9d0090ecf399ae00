// Plane: fits the arrow texture of a track surface to its length, once, when it is created.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Plane : public engine::Behaviour {
    POLYPOD_COMPONENT(Plane)
public:
    /// The renderer of the descendant "Cube/Cube".
    engine::MeshRenderer* Renderer = nullptr;

    void Awake() override;
};

}  // namespace game
