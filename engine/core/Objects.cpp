/*
 * Copies are made in two passes: CloneTree builds the hierarchy outside every scene and records
 * which original became which copy, then CopyFields fills the components and redirects references
 * through that record. Only then is a copy parented or adopted into the active scene, which is
 * what can wake it. Destruction is handed to ObjectLifecycle, with timed requests waiting in a
 * list until FlushDelayedDestroys finds them due. The walks visit the persistent scene first, then
 * the active one.
 */
#include "engine/core/Objects.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldCopy.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

namespace {

// The map holds objects, transforms and other components alike, so a reference to any of them can
// be redirected; pairs lists the components whose fields are still to be copied.
struct CloneMap {
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
};

GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& clones) {
    GameObject* copy = GameObject::CreateTemplate(src.GetName());
    copy->SetLayer(src.GetLayer());
    if (!src.IsActiveSelf())
        copy->SetActive(false);
    Transform& t = copy->GetTransform();
    const Transform& st = src.GetTransform();
    if (parent != nullptr)
        t.SetParent(parent, false);
    t.SetLocalPosition(st.GetLocalPosition());
    t.SetLocalRotation(st.GetLocalRotation());
    t.SetLocalScale(st.GetLocalScale());
    clones.map[const_cast<GameObject*>(&src)] = copy;
    clones.map[const_cast<Transform*>(&st)] = &t;
    for (const auto& c : src.GetAllComponents()) {
        // The copy already has its own Transform, filled in above.
        if (c.get() == &st)
            continue;
        Component* cc = copy->AddComponent(c->CreateEmpty());
        clones.map[c.get()] = cc;
        clones.pairs.emplace_back(c.get(), cc);
    }
    for (Transform* child : st.GetChildren())
        CloneTree(child->GetGameObject(), &t, clones);
    return copy;
}

// Holds a Ref, so an object freed before its time leaves a dead entry instead of a dangling
// pointer.
struct DelayedDestroy {
    Ref<Object> object;
    double at;
};

std::vector<DelayedDestroy>& Delayed() {
    static std::vector<DelayedDestroy> delayed;
    return delayed;
}

}  // namespace

GameObject* InstantiateTemplate(const GameObject& original) {
    CloneMap clones;
    // Built outside every scene so no component wakes before all fields are in place.
    GameObject* copy = CloneTree(original, nullptr, clones);
    // A pointer without an entry comes back unchanged, so references to objects outside the copied
    // tree, and null ones, stay as they are.
    auto remap = [&](Object* o) -> Object* {
        auto it = clones.map.find(o);
        return it == clones.map.end() ? o : it->second;
    };
    // Waits until the whole tree exists, so a field can refer to an object that comes later in the
    // hierarchy.
    for (auto& [src, dst] : clones.pairs)
        CopyFields(*src, *dst, remap);
    return copy;
}

MakingAhead::MakingAhead() {
    ObjectLifecycle::SetProvisionalIds(true);
}

MakingAhead::~MakingAhead() {
    ObjectLifecycle::SetProvisionalIds(false);
}

void GiveRealIds(const std::vector<GameObject*>& roots) {
    ObjectLifecycle::GiveRealIds(roots);
}

GameObject* InstantiateAhead(const GameObject& original) {
    MakingAhead ahead;
    return InstantiateTemplate(original);
}

void AdoptCopy(GameObject& copy, Transform* parent, bool worldPositionStays) {
    // Comes first, since parenting or adopting can wake the copy, and its hooks should already see
    // the real ids.
    ObjectLifecycle::GiveRealIds({&copy});
    if (parent != nullptr)
        copy.GetTransform().SetParent(parent, worldPositionStays);
    else
        ObjectLifecycle::AdoptIntoScene(copy, ObjectLifecycle::ActiveScene());
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = InstantiateTemplate(original);
    if (parent != nullptr) {
        copy->GetTransform().SetParent(parent, worldPositionStays);
    } else {
        ObjectLifecycle::AdoptIntoScene(*copy, ObjectLifecycle::ActiveScene());
    }
    return copy;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* copy = InstantiateTemplate(original);
    // Placed before it lands in the scene, so its Awake already sees where it stands.
    Transform& t = copy->GetTransform();
    if (parent != nullptr) {
        // The world placement is turned into the parent's space before attaching, and SetParent
        // with false then keeps those local values. Under an unrotated, unscaled parent at x = 10,
        // a position of x = 12 becomes a local x of 2.
        t.SetLocalPosition(parent->InverseTransformPoint(position));
        t.SetLocalRotation(glm::inverse(parent->GetRotation()) * rotation);
        t.SetParent(parent, false);
    } else {
        t.SetPositionAndRotation(position, rotation);
        ObjectLifecycle::AdoptIntoScene(*copy, ObjectLifecycle::ActiveScene());
    }
    return copy;
}

void Destroy(Object* object) {
    if (object != nullptr)
        ObjectLifecycle::MarkDestroy(*object);
}

void Destroy(Object* object, float delaySeconds) {
    if (object == nullptr)
        return;
    // No wait asked for: marked now instead of at the next flush.
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    Delayed().push_back({Ref<Object>(object), Time::GetTime() + delaySeconds});
}

void FlushDelayedDestroys() {
    auto& delayed = Delayed();
    // The index moves on only past an entry that is kept, because erasing shifts the next one into
    // place i.
    for (size_t i = 0; i < delayed.size();) {
        if (!delayed[i].object) {
            delayed.erase(delayed.begin() + static_cast<long>(i));
        } else if (Time::GetTime() + 1e-6 >= delayed[i].at) {
            Destroy(delayed[i].object.Get());
            delayed.erase(delayed.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// Forgets the waiting requests; their objects are left alone.
void ClearDelayedDestroys() {
    Delayed().clear();
}

void DestroyImmediate(Object* object) {
    if (object != nullptr)
        ObjectLifecycle::DestroyNow(*object);
}

void DestroyOverFrames(GameObject* object) {
    if (object != nullptr)
        ObjectLifecycle::Bury(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || !object->IsInScene())
        return;
    if (object->GetTransform().GetParent() != nullptr) {
        Log::Error("DontDestroyOnLoad only works for root objects ('" + object->GetName() + "')");
        return;
    }
    Scene& persistent = ObjectLifecycle::PersistentScene();
    if (object->GetScene() == &persistent)
        return;
    // The object leaves its old root list while it still names its old scene; the scene noted
    // throughout its tree is changed last.
    ObjectLifecycle::RemoveRoot(*object);
    persistent.roots.push_back(object);
    ObjectLifecycle::NoteHierarchyChange(*object);
    ObjectLifecycle::SetSceneRecursive(*object, &persistent);
}

namespace {
void Walk(GameObject& go, const std::function<void(GameObject&)>& fn) {
    // Runs before the child list is read, so children that fn adds to this object are walked too.
    fn(go);
    for (Transform* child : go.GetTransform().GetChildren())
        Walk(child->GetGameObject(), fn);
}
}  // namespace

uint64_t GetHierarchyVersion() {
    return ObjectLifecycle::GetHierarchyVersion();
}

void ForEachSceneRoot(const std::function<void(GameObject&)>& fn) {
    for (Scene* scene : {&ObjectLifecycle::PersistentScene(), &ObjectLifecycle::ActiveScene()}) {
        // Loops over a copy, so a callback that adds or moves roots does not disturb the
        // iteration; roots added to this scene meanwhile are not visited.
        std::vector<GameObject*> roots = scene->roots;
        for (GameObject* root : roots)
            fn(*root);
    }
}

void ForEachSceneObject(const std::function<void(GameObject&)>& fn) {
    for (Scene* scene : {&ObjectLifecycle::PersistentScene(), &ObjectLifecycle::ActiveScene()}) {
        std::vector<GameObject*> roots = scene->roots;
        for (GameObject* root : roots)
            Walk(*root, fn);
    }
}

}  // namespace engine
