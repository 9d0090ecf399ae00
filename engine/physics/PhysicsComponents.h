// Registers the physics components with the component registry, so content files can name them.
#pragma once

namespace engine {

/// BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, RagdollPuppet.
void RegisterPhysicsComponents();

}  // namespace engine
