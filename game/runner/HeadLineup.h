// HeadLineup: a development view of every head stage at once, three by three in front of the
// camera in stage order, to judge the evolution at a glance (the debug build's H key).
#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class HeadLineup {
public:
    /// Lays copies of the head models under headModel (one child per stage) out before camera;
    /// called again, takes them away. Returns true while the lineup is shown.
    static bool Toggle(const engine::Transform& headModel, const engine::Camera& camera);
};

}  // namespace game
