/*
 * Builds scenes as sleeping templates and swaps them in later. A scene can be prepared in one go
 * by PrepareScene, or in slices by PrepareSceneOverFrames and repeated calls of StepPreparing; at
 * most one is held at a time. LoadScene only notes a name. ApplyPendingLoad takes the prepared
 * roots or builds them, and replaces the active scene only if that succeeded, so a failed load
 * leaves the current scene in place. The new roots are then adopted and the load listeners told.
 */
#include "engine/core/Scene.h"

#include <map>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

namespace {

// A build over frames goes from steps running, to stepsOver, to ready, when steps is released; a
// build in one go never has steps. A failed build can be ready too, with built false and no roots.
struct PreparedScene {
    std::string name;
    std::vector<GameObject*> roots;
    bool built = false;
    // Set while its objects are built over frames, until PrepareScene gives them their ids.
    std::unique_ptr<SceneBuild> steps;
    bool stepsOver = false;
    bool ready = false;  // PrepareScene has run for it
    int firstFrame = 0;  // the frame after it was asked for
    double buildMs = 0;  // a frame's share of each
    double workMs = 0;
    PrepareWork work;
    bool workDone = false;
};

// The hasPending flag, not the text of the name, tells whether a load is waiting.
struct SceneState {
    SceneBuilder builder;
    SceneStepBuilder stepBuilder;
    std::string pending;
    bool hasPending = false;
    std::optional<PreparedScene> prepared;
    std::vector<std::function<void(const std::vector<GameObject*>&)>> prepareListeners;
    std::vector<std::function<void(const std::string&)>> loadListeners;
    struct Work {
        std::function<PrepareWork()> make;
        double msPerFrame = 0;
    };
    std::map<std::string, Work> works;
};

SceneState& State() {
    static SceneState state;
    return state;
}

void FreeRoots(std::vector<GameObject*>& roots) {
    for (GameObject* root : roots)
        DestroyImmediate(root);
    roots.clear();
}

// Calls the maker anew for each preparation. Without one, work stays empty, which its callers test
// for.
void MakeWork(const SceneState& s, PreparedScene& p) {
    auto it = s.works.find(p.name);
    if (it == s.works.end() || !it->second.make)
        return;
    p.work = it->second.make();
    p.workMs = it->second.msPerFrame;
}

SceneBuild::Clock::time_point InMs(double ms) {
    return SceneBuild::Clock::now() + std::chrono::duration_cast<SceneBuild::Clock::duration>(
                                          std::chrono::duration<double, std::milli>(ms));
}

// One slice of the build; its objects take provisional ids until PrepareScene.
void StepBuild(PreparedScene& p, SceneBuild::Clock::time_point until) {
    bool over = false;
    {
        // Lives for the one call only, so provisional ids end before the roots are taken or freed.
        MakingAhead ahead;
        over = p.steps->Step(until);
    }
    if (!over)
        return;
    p.stepsOver = true;
    p.built = p.steps->Succeeded();
    // Taken after a failed build as well, so that what it did make can be freed here.
    p.roots = p.steps->TakeRoots();
    if (!p.built)
        FreeRoots(p.roots);
}

// The objects (and the templates first loaded for them) take their ids now, in the order they
// were made: those of a build done at this point.
void FinishSteps(PreparedScene& p) {
    // With no deadline, the remaining slices run to the end within this call.
    while (p.steps && !p.stepsOver)
        StepBuild(p, SceneBuild::Clock::time_point::max());
    if (!p.steps)
        return;
    std::vector<GameObject*> made = p.roots;  // none when the build failed; its templates stay
    for (GameObject* tpl : p.steps->LoadedTemplates())
        made.push_back(tpl);
    GiveRealIds(made);
    // Dropping the steps also marks the ids as given: a second call finds nothing to do.
    p.steps.reset();
}

void LetGo(PreparedScene& p) {
    if (p.steps)
        p.steps->DropLoadedTemplates();
    FreeRoots(p.roots);
    // The work gets one last call with no roots and no time left. A scene that gets loaded does
    // not come through here, so its work receives no such call.
    if (p.work)
        p.work({}, SceneBuild::Clock::now());
}

// The scene's objects as templates: the prepared ones when they are of this scene, else built now.
bool Build(SceneState& s, const std::string& name, std::vector<GameObject*>& roots) {
    if (s.prepared && s.prepared->name == name) {
        // A load that arrives before the slices are done finishes them now, and the prepare
        // listeners still hear of it before the scene is used.
        if (!s.prepared->ready)
            SceneManager::PrepareScene(name);
        PreparedScene prepared = std::move(*s.prepared);
        s.prepared.reset();
        roots = std::move(prepared.roots);
        return prepared.built;  // its work stops; what it made is the loaded scene's now
    }
    SceneManager::DiscardPreparedScene();
    // Needs a builder to be set, which ApplyPendingLoad has checked.
    return s.builder(name, roots);
}

}  // namespace

// Completes the build over frames if one of this scene is under way. Otherwise whatever is held is
// discarded, even a ready copy of the same scene, and the scene is built anew.
void SceneManager::PrepareScene(const std::string& name) {
    SceneState& s = State();
    if (s.prepared && s.prepared->name == name && !s.prepared->ready) {
        FinishSteps(*s.prepared);
    } else {
        DiscardPreparedScene();
        if (!s.builder)
            return;
        PreparedScene prepared{name, {}, false};
        prepared.built = s.builder(name, prepared.roots);
        if (!prepared.built)
            FreeRoots(prepared.roots);
        MakeWork(s, prepared);
        s.prepared = std::move(prepared);
    }
    // Set even when the build failed; the listeners then get an empty list.
    s.prepared->ready = true;
    for (const auto& listener : s.prepareListeners)
        listener(s.prepared->roots);
}

void SceneManager::PrepareSceneOverFrames(const std::string& name, double msPerFrame) {
    SceneState& s = State();
    if (s.prepared && s.prepared->name == name)
        return;
    // Checked before the discard, so without a step builder an earlier preparation survives this
    // call.
    if (!s.stepBuilder)
        return;
    DiscardPreparedScene();
    PreparedScene prepared{name, {}, false};
    prepared.steps = s.stepBuilder(name);
    if (!prepared.steps)
        return;
    prepared.buildMs = msPerFrame;
    prepared.firstFrame = Time::GetFrameCount() + 1;  // this one may be busy already
    MakeWork(s, prepared);
    s.prepared = std::move(prepared);
}

// True from the request until the scene is loaded or discarded, so also once it is ready.
bool SceneManager::IsScenePreparing(const std::string& name) {
    return State().prepared && State().prepared->name == name;
}

// Does at most one slice per call: the build until it is over, then the work until it returns
// true.
void SceneManager::StepPreparing() {
    SceneState& s = State();
    if (!s.prepared)
        return;
    PreparedScene& p = *s.prepared;
    if (Time::GetFrameCount() < p.firstFrame)
        return;
    // The build's last slice and the work's first are in different frames.
    if (p.steps && !p.stepsOver) {
        StepBuild(p, InMs(p.buildMs));
        return;
    }
    // Can begin before PrepareScene has run, while the objects still carry provisional ids. A
    // failed build gets no work.
    if (p.built && p.work && !p.workDone)
        p.workDone = p.work(p.roots, InMs(p.workMs));
}

void SceneManager::SetStepBuilder(SceneStepBuilder builder) {
    // What the old builder prepared is dropped before it is replaced.
    DiscardPreparedScene();
    State().stepBuilder = std::move(builder);
}

void SceneManager::SetPrepareWork(const std::string& name, std::function<PrepareWork()> makeWork,
                                  double msPerFrame) {
    // Counts from the next preparation on; one already under way keeps the work it was given.
    State().works[name] = {std::move(makeWork), msPerFrame};
}

void SceneManager::AddLoadListener(std::function<void(const std::string&)> listener) {
    State().loadListeners.push_back(std::move(listener));
}

void SceneManager::AddPrepareListener(std::function<void(const std::vector<GameObject*>&)> listener) {
    State().prepareListeners.push_back(std::move(listener));
}

bool SceneManager::IsScenePrepared(const std::string& name) {
    return State().prepared && State().prepared->name == name && State().prepared->ready;
}

// Null also for a scene whose build failed. The pointer holds only until the prepared scene is
// loaded, discarded or replaced.
const std::vector<GameObject*>* SceneManager::GetPreparedRoots(const std::string& name) {
    const SceneState& s = State();
    if (!IsScenePrepared(name) || !s.prepared->built)
        return nullptr;
    return &s.prepared->roots;
}

void SceneManager::DiscardPreparedScene() {
    SceneState& s = State();
    if (!s.prepared)
        return;
    // Moved out and the state emptied before anything is freed, so callbacks run by the freeing
    // find no prepared scene and a nested discard returns at once.
    PreparedScene dropped = std::move(*s.prepared);
    s.prepared.reset();
    LetGo(dropped);
}

// A later request replaces an earlier one that has not been applied yet.
void SceneManager::LoadScene(const std::string& name) {
    State().pending = name;
    State().hasPending = true;
}

const std::string& SceneManager::GetActiveSceneName() {
    return ObjectLifecycle::ActiveScene().name;
}
Scene& SceneManager::GetActiveScene() {
    return ObjectLifecycle::ActiveScene();
}
Scene& SceneManager::GetPersistentScene() {
    return ObjectLifecycle::PersistentScene();
}
void SceneManager::SetBuilder(SceneBuilder builder) {
    DiscardPreparedScene();
    State().builder = std::move(builder);
}
bool SceneManager::HasPendingLoad() {
    return State().hasPending;
}
void SceneManager::CancelPendingLoad() {
    State().hasPending = false;
    State().pending.clear();
}

void SceneManager::ApplyPendingLoad() {
    SceneState& s = State();
    if (!s.hasPending)
        return;
    // Cleared before the build, so a LoadScene called by a hook or listener during this load stays
    // pending for the next call.
    s.hasPending = false;
    std::string name = std::move(s.pending);
    if (!s.builder) {
        Log::Error("LoadScene: no scene builder installed for '" + name + "'");
        return;
    }
    std::vector<GameObject*> roots;
    if (!Build(s, name, roots)) {
        Log::Error("LoadScene: scene '" + name + "' could not be loaded; staying in '" +
                   ObjectLifecycle::ActiveScene().name + "'");
        FreeRoots(roots);
        return;
    }
    // The old scene is replaced before any new root is adopted, since adoption can wake objects
    // and their hooks may ask for the active scene.
    ObjectLifecycle::ReplaceActiveScene(name);
    for (GameObject* root : roots)
        ObjectLifecycle::AdoptIntoScene(*root, ObjectLifecycle::ActiveScene());
    // Told last, when all the roots are in the scene.
    for (size_t i = 0; i < s.loadListeners.size(); ++i)
        s.loadListeners[i](name);
}

}  // namespace engine
