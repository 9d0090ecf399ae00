/*
 * Makes the physics component types known to the component registry and then installs the physics
 * world's hooks, so a single call to RegisterPhysicsComponents does both parts of the setup.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<RagdollPuppet>();
    detail::PhysicsWorld::InstallHooks();
}

}  // namespace engine
