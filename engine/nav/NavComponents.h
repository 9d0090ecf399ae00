// Registers the navigation components with the component registry, so content files can name them.
#pragma once

namespace engine {

/// NavMeshSurface, NavMeshAgent, NavMeshObstacle.
void RegisterNavComponents();

}  // namespace engine
