// The web build's NavWorld: Recast/Detour could not be had for it (Debian's source package is not
// on the archive any more), so no mesh is ever built. Agents keep their places and say why once.
#include "engine/core/Log.h"
#include "engine/nav/detail/NavWorld.h"

namespace engine::detail {

namespace {

void SayOnce() {
    static bool said = false;
    if (!said) {
        said = true;
        Log::Info("navigation: this build has no Recast/Detour; nav agents stay where they are");
    }
}

}  // namespace

bool NavWorld::Build(const NavBuildInput&, const NavMeshSurface*) {
    SayOnce();
    return false;
}
void NavWorld::BuildAhead(const NavBuildInput&) {}
void NavWorld::Release(const NavMeshSurface*) {}
bool NavWorld::HasMesh() {
    return false;
}
bool NavWorld::NearestPoint(const Vector3&, Vector3&, bool&) {
    return false;
}
void NavWorld::Add(NavMeshAgent&) {
    SayOnce();
}
void NavWorld::Remove(NavMeshAgent&) {}
bool NavWorld::RequestTarget(NavMeshAgent&, const Vector3&) {
    return false;
}
void NavWorld::ClearTarget(NavMeshAgent&) {}
bool NavWorld::Warp(NavMeshAgent&, const Vector3&) {
    return false;
}
void NavWorld::PushParams(NavMeshAgent&) {}
Vector3 NavWorld::Velocity(const NavMeshAgent&) {
    return Vector3(0.0f);
}
float NavWorld::Remaining(const NavMeshAgent&) {
    return 0.0f;
}
void NavWorld::Update(float) {}
void NavWorld::EnsureCreated() {}

}  // namespace engine::detail
