// Internal: the state behind objects' lifecycle (live components, deferred destroys, templates,
// scenes) and the operations the public functions are built from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class ObjectLifecycle {
public:
    /// Recomputes active-in-hierarchy under root and runs Awake/OnEnable or OnDisable as it changed.
    static void RefreshActive(GameObject& root);
    /// A component was attached to an object: wake it if the object is live.
    static void OnAttached(Component& component);
    static void SetBehaviourEnabled(Component& component, bool enabled);

    static void MarkDestroy(Object& object);
    /// Frees what Destroy() marked this frame; runs until nothing more is pending.
    static void FlushDestroys();
    static void DestroyNow(Object& object);
    /// Called as a GameObject is freed, so a kill pass under way skips it.
    static void NoteFreed(const GameObject& go);
    /// Destroys root's tree for everything the game can see, its hooks run as DestroyNow runs
    /// them, but leaves the freeing of its memory to FreeBuried.
    static void Bury(GameObject& root);
    /// Frees up to maxObjects buried objects; a frame calls it so a big scene's teardown is spread.
    /// The call that frees the last one gives the freed memory back to the system.
    static void FreeBuried(size_t maxObjects);
    /// Objects created between an on and its off take provisional ids (see Object).
    static void SetProvisionalIds(bool on);
    /// Gives the objects of the roots' trees that have provisional ids their real ids, in the
    /// order they were created.
    static void GiveRealIds(const std::vector<GameObject*>& roots);

    /// Every component that has woken, in waking order; entries of freed components are null.
    static std::vector<Component*>& Live();
    /// Beside each Live() entry: the FrameHookBits its class has a body for, with kStartHook kept
    /// only until its Start pass ran (0 for a freed entry). The frame loop reads these bytes, not
    /// the components, to find whom a pass calls.
    static std::vector<uint8_t>& LiveHooks();
    static void CompactLive();
    static void Unregister(Component& component);

    static void AddTemplateRoot(GameObject& root);
    static void RemoveTemplateRoot(GameObject& root);
    /// Moves a template root into a scene and wakes it.
    static void AdoptIntoScene(GameObject& root, Scene& scene);
    static void SetSceneRecursive(GameObject& go, Scene* scene);
    static void RemoveRoot(GameObject& go);

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    /// Destroys the active scene's objects at once (their memory is freed over the next frames)
    /// and starts an empty scene of that name.
    static void ReplaceActiveScene(const std::string& name);

    static void SetActiveFlag(GameObject& go, bool active);
    /// Asks the memory for what a walk of root's tree reads of each node, a level at a time: a
    /// pooled object's tree comes back cold, and walked depth first its nodes would come in one
    /// after another, a trip to memory each.
    static void PrefetchTree(const Transform& root);

    /// Something joined, left or moved in the hierarchy go is in (or gained or lost a component):
    /// the global version and the versions of go and of each of its ancestors move on. Called
    /// before a detach and again after an attach, so both parents see a move.
    static void NoteHierarchyChange(GameObject& go);
    /// The same for an object or a component (its GameObject).
    static void NoteHierarchyChangeOf(Object& object);
    /// A fresh stamp for a new root.
    static uint64_t NextHierarchyVersion();
    static uint64_t GetHierarchyVersion();
    static void Reset();

private:
    static bool KillTree(GameObject& go);
};

struct LifecycleAccess;

}  // namespace engine

namespace engine {
/// Destroys the objects whose Destroy(object, delay) time has come; called once a frame.
void FlushDelayedDestroys();
void ClearDelayedDestroys();
}  // namespace engine
