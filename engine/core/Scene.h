// Scenes: the loaded level's root objects, the objects kept across loads, and scene loading.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    std::vector<GameObject*> roots;  // in creation order
};

/// Builds a scene's root objects as templates (not yet awake); false when the scene cannot be built.
using SceneBuilder = std::function<bool(const std::string& name, std::vector<GameObject*>& roots)>;

class SceneManager {
public:
    /// Loads the scene at the start of the next frame: the current scene's objects are destroyed,
    /// objects kept with DontDestroyOnLoad stay. A scene that fails to build leaves the current one.
    static void LoadScene(const std::string& name);
    static const std::string& GetActiveSceneName();
    static Scene& GetActiveScene();
    /// The scene that holds DontDestroyOnLoad objects.
    static Scene& GetPersistentScene();
    static void SetBuilder(SceneBuilder builder);
    /// Applies a pending load; called by the frame loop.
    static void ApplyPendingLoad();
    static bool HasPendingLoad();
    static void CancelPendingLoad();
};

}  // namespace engine
