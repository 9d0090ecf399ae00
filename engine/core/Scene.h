// Scenes: the loaded level's root objects, the objects kept across loads, and scene loading.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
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

/// A scene's objects built a slice at a time; made by the builder installed with SetStepBuilder.
class SceneBuild {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~SceneBuild() = default;
    /// Builds on until the time comes (at least one piece a call, and a piece as big as loading a
    /// prefab for the first time ends the call); true once the build is over.
    virtual bool Step(Clock::time_point until) = 0;
    /// Once over: false when the scene could not be built (nothing of it is left then).
    virtual bool Succeeded() const = 0;
    /// Once over: the scene's roots, as templates, in creation order.
    virtual std::vector<GameObject*> TakeRoots() = 0;
    /// The resource templates first loaded for the build that are still loaded.
    virtual std::vector<GameObject*> LoadedTemplates() const = 0;
    /// Unloads those templates (the build was made for nothing, so they load again where they
    /// are next needed).
    virtual void DropLoadedTemplates() = 0;
};
using SceneStepBuilder = std::function<std::unique_ptr<SceneBuild>(const std::string& name)>;

/// Work a scene does for its sleeping objects while it waits to be loaded, a slice a frame: true
/// once nothing is left. Called once with no roots when the scene is let go unloaded, so that it
/// lets go of what it made.
using PrepareWork =
    std::function<bool(const std::vector<GameObject*>& roots, SceneBuild::Clock::time_point until)>;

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
    /// When the scene was being prepared over frames, PrepareScene finishes that build instead,
    /// and the objects take the ids a build at this point would have given them.
    static void PrepareScene(const std::string& name);
    /// Starts building the scene's objects over the next frames, about msPerFrame of each, under
    /// provisional ids, long before its PrepareScene (or its load) needs them: what is left then is
    /// built there. Its prepare work follows in the frames after the build. Nothing when it is
    /// already under way or prepared; any other scene prepared is let go.
    static void PrepareSceneOverFrames(const std::string& name, double msPerFrame);
    /// True from PrepareSceneOverFrames (or PrepareScene) until the scene is loaded or let go.
    static bool IsScenePreparing(const std::string& name);
    static void SetStepBuilder(SceneStepBuilder builder);
    /// The work made for every prepare of that scene name (none: nothing), and the share of a
    /// frame it may take.
    static void SetPrepareWork(const std::string& name, std::function<PrepareWork()> makeWork,
                               double msPerFrame);
    /// Does this frame's slice of the scene being prepared; called by the frame loop.
    static void StepPreparing();
    /// Heard after each load, with the loaded scene's name, once its objects are awake.
    static void AddLoadListener(std::function<void(const std::string& name)> listener);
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
