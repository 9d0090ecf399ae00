// RunnerPool: the runner's own pool of named templates, used until the effects pool is installed.
// Objects are spawned under a parent and, when returned, deactivated and kept under a pool node
// of the active scene, so they die with it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace game {

class RunnerPool {
public:
    /// An active copy of the template under parent (scene root when null): a returned one if there
    /// is one, else a new one. Null, logged once per name, when the template does not load.
    static engine::Transform* Spawn(const std::string& name, engine::Transform* parent);
    /// Deactivates the object and keeps it for the next Spawn of its template's name.
    static void Despawn(engine::Transform& tra);
    /// Where the template of a pooled name lives under Resources (default: the name itself).
    static void SetPath(const std::string& name, const std::string& resourcePath);
    /// Objects made and objects waiting in the pool for a name (tests, benchmarks).
    static int GetCreatedCount(const std::string& name);
    static int GetFreeCount(const std::string& name);
};

}  // namespace game
