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
    /// Builds a scene's objects ahead of its load (they stay asleep), so that the frame that loads
    /// it only wakes them. The next load of that name takes them; a load of another scene, or a
    /// second prepare, frees them. A scene that fails to build here fails its load the same way.
    static void PrepareScene(const std::string& name);
    static bool IsScenePrepared(const std::string& name);
    /// The sleeping roots of the prepared scene of that name; null when it is not the one prepared
    /// (or failed to build).
    static const std::vector<GameObject*>* GetPreparedRoots(const std::string& name);
    /// Frees a prepared scene that was not loaded.
    static void DiscardPreparedScene();
    /// Modules that can start work for a prepared scene's sleeping objects hear of them here.
    static void AddPrepareListener(std::function<void(const std::vector<GameObject*>& roots)> listener);
    /// Applies a pending load; called by the frame loop.
    static void ApplyPendingLoad();
    static bool HasPendingLoad();
    static void CancelPendingLoad();
};

}  // namespace engine
