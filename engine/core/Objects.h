// Creating, copying, destroying and finding objects.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Deep-copies a hierarchy (inactive children included) through the components' field visitors, so
/// runtime state never leaks from the original; the copy keeps the original's name. References to
/// objects inside the copied hierarchy are redirected to their copies. The copy wakes at once when it
/// lands active in a scene: under parent, or at the root of the active scene when parent is null.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// A copy that stays outside every scene and never wakes (content builds prefabs from these).
GameObject* InstantiateTemplate(const GameObject& original);
/// A copy made ahead of its use, to take the copying out of a busy frame: it sleeps like a
/// template until AdoptCopy. Its instance ids are given at the adoption, so every object (the
/// copy's and those made in between) gets the id it would have had from an Instantiate then.
GameObject* InstantiateAhead(const GameObject& original);
/// Puts a copy from InstantiateAhead under parent (at the root of the active scene when null) and
/// wakes it if it lands in a scene, as Instantiate(original, parent, worldPositionStays) would at
/// this point.
void AdoptCopy(GameObject& copy, Transform* parent = nullptr, bool worldPositionStays = false);

/// While one is in scope, every object made (templates loaded, objects created outside the
/// scenes, copies) takes a provisional id, as InstantiateAhead's copies do, so that work can be
/// done frames ahead of the one it belongs to. GiveRealIds hands the real ids out.
class MakingAhead {
public:
    MakingAhead();
    ~MakingAhead();
    MakingAhead(const MakingAhead&) = delete;
    MakingAhead& operator=(const MakingAhead&) = delete;
};
/// Gives the objects of these trees that were made ahead their real ids, in the order they were
/// made across all of them: the ids they would have had had they been made now.
void GiveRealIds(const std::vector<GameObject*>& roots);

/// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original.GetGameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

/// Destroys a GameObject (with its descendants) or a component at the end of the frame:
/// OnDisable, OnDestroy, then freed; Refs to it go dead then.
void Destroy(Object* object);
/// Destroys after this many seconds of scaled time.
void Destroy(Object* object, float delaySeconds);
/// Destroys at once, callbacks included. For templates and teardown; gameplay uses Destroy.
void DestroyImmediate(Object* object);
/// As DestroyImmediate for everything the game sees (callbacks run, Refs go dead, it leaves its
/// scene), but the memory of a big tree is freed over the next frames rather than in this one.
void DestroyOverFrames(GameObject* object);
/// Keeps a root object (and its children) when another scene loads.
void DontDestroyOnLoad(GameObject* object);

/// Calls fn for every object of the loaded scenes, depth first, inactive ones included.
void ForEachSceneObject(const std::function<void(GameObject&)>& fn);
/// Moves on whenever an object is created, destroyed (or marked for it), moved in a hierarchy or
/// between scenes, or gains or loses a component. A list gathered by ForEachSceneObject is still
/// what a new walk would give, in the same order, while this stays the same (activity aside);
/// GameObject::GetHierarchyVersion tells the same of one object's hierarchy.
uint64_t GetHierarchyVersion();
/// Calls fn for every root object of the loaded scenes, in the order ForEachSceneObject walks them.
void ForEachSceneRoot(const std::function<void(GameObject&)>& fn);

/// The components of type T on objects active in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType() {
    // Each root's active part through the type table, in the order ForEachSceneObject walks: a
    // search that a scene's first frame makes several times over a few thousand objects.
    std::vector<T*> out;
    ForEachSceneRoot([&](GameObject& root) {
        const std::vector<T*> found = root.GetComponentsInChildren<T>();
        out.insert(out.end(), found.begin(), found.end());
    });
    return out;
}

template <class T>
T* FindObjectOfType() {
    T* first = nullptr;
    ForEachSceneRoot([&](GameObject& root) {
        if (first == nullptr)
            first = root.GetComponentInChildren<T>();
    });
    return first;
}

}  // namespace engine
