// Hooks the content loader into the engine: scene loading by name and resources by path.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Installs the scene builder (content/Scenes/<name>.json) and the resource cache; idempotent.
void InstallContent();

/// Builds the scene file's root objects as templates; false (and logged) when it does not load.
bool BuildScene(const std::string& name, std::vector<GameObject*>& roots);

/// Builds a prefab file (an absolute or content-relative path) as a template; nullptr when broken.
GameObject* LoadPrefabFile(const std::string& file);

/// The object as JSON in the content format, for debugging and tests.
std::string DumpObject(const GameObject& object);

}  // namespace engine
