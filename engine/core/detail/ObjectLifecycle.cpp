#include "engine/core/detail/ObjectLifecycle.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/InvokeGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/detail/ComponentCast.h"

namespace engine {

namespace {

struct LifecycleState {
    std::vector<Component*> live;
    std::vector<uint8_t> liveHooks;  // beside live
    size_t liveHoles = 0;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<GameObject*> templateRoots;
    // Roots of replaced scenes: dead (hooks run, Refs cleared, unlisted) but not yet freed.
    std::deque<GameObject*> buried;
    Scene active{"", {}};
    Scene persistent{"DontDestroyOnLoad", {}};
    uint64_t hierarchyVersion = 0;
    // GameObjects freed while a FreeWatch is up.
    std::vector<const GameObject*> freed;
    int watchDepth = 0;
    std::vector<const Transform*> prefetchQueue;  // PrefetchTree's, kept for its capacity
    size_t freedSinceTrim = 0;                    // buried objects freed since the pages went back
    // RefreshActive's lists of objects to wake, one a nesting level (a hook may switch objects on),
    // kept for their capacity: grown anew as a scene opens, on a heap full of the old scene's freed
    // chunks, each growth is slow. A deque, so a deeper level added keeps the others in place.
    std::deque<std::vector<GameObject*>> wakeLists;
    size_t wakeDepth = 0;
};

LifecycleState& State() {
    static LifecycleState state;
    return state;
}

void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.GetTransform().GetChildren())
        CollectPreOrder(child->GetGameObject(), out);
}

// While hooks run over a list of objects (such runs nest), the GameObjects freed meanwhile are
// logged, so the list can be raw pointers that drop what a hook freed rather than a Ref each.
class FreeWatch {
public:
    FreeWatch() : m_Seen(State().freed.size()) { ++State().watchDepth; }
    ~FreeWatch() {
        LifecycleState& s = State();
        if (--s.watchDepth == 0)
            s.freed.clear();
    }
    FreeWatch(const FreeWatch&) = delete;
    FreeWatch& operator=(const FreeWatch&) = delete;

    /// Clears the entries of order freed since the last call; cheap when nothing was.
    void Drop(std::vector<GameObject*>& order) {
        auto& freed = State().freed;
        if (freed.size() == m_Seen)
            return;
        std::vector<const GameObject*> gone(freed.begin() + static_cast<std::ptrdiff_t>(m_Seen), freed.end());
        m_Seen = freed.size();
        std::sort(gone.begin(), gone.end());
        for (GameObject*& each : order) {
            if (each != nullptr && std::binary_search(gone.begin(), gone.end(), each))
                each = nullptr;
        }
    }

private:
    size_t m_Seen;
};

// The wake list of one RefreshActive, empty, for as long as it runs.
class WakeList {
public:
    WakeList() {
        LifecycleState& s = State();
        if (s.wakeLists.size() <= s.wakeDepth)
            s.wakeLists.emplace_back();
        m_List = &s.wakeLists[s.wakeDepth++];
        m_List->clear();
    }
    ~WakeList() {
        m_List->clear();
        --State().wakeDepth;
    }
    WakeList(const WakeList&) = delete;
    WakeList& operator=(const WakeList&) = delete;
    std::vector<GameObject*>& Get() { return *m_List; }

private:
    std::vector<GameObject*>* m_List;
};

// Sets the active flags of a subtree and, with wake, lists the objects that have more than their
// Transform (component 0) in pre-order: only they have anything to wake or put to sleep, and a
// component added by a callback meanwhile wakes itself as it is attached.
void ComputeActive(GameObject& go, bool parentActive, std::vector<GameObject*>* wake);

}  // namespace

// Friend access is through the class, so the helpers that touch private state are members.
struct LifecycleAccess {
    static void Wake(Component& c) {
        GameObject& go = c.GetGameObject();
        if (!go.IsInScene() || !go.IsActiveInHierarchy() || c.IsDestroying())
            return;
        if (detail::CastComponent<Transform>(&c) != nullptr)
            return;
        if (!c.m_Awoken) {
            c.m_Awoken = true;
            LifecycleState& s = State();
            c.m_LiveIndex = static_cast<int>(s.live.size());
            s.live.push_back(&c);
            const unsigned hooks = c.GetFrameHooks();
            // Start marks a component started, which its frame hooks wait for.
            s.liveHooks.push_back(static_cast<uint8_t>(hooks == 0 ? 0u : hooks | kStartHook));
            InvokeHook(c, "Awake", [&] { c.Awake(); });
        }
        if (!go.IsActiveInHierarchy() || c.IsDestroying())
            return;  // Awake may have switched it off
        if (c.IsEnabled() && !c.m_LiveEnabled) {
            c.m_LiveEnabled = true;
            InvokeHook(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }

    static void Sleep(Component& c, bool stopRoutines) {
        if (c.m_LiveEnabled) {
            c.m_LiveEnabled = false;
            InvokeHook(c, "OnDisable", [&] { c.OnDisable(); });
        }
        if (stopRoutines) {
            if (auto* b = detail::CastComponent<Behaviour>(&c))
                b->StopAllCoroutines();
        }
    }

    static void Kill(Component& c) {
        Sleep(c, true);
        if (c.m_Awoken && !c.m_Destroyed) {
            c.m_Destroyed = true;
            InvokeHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
};

namespace {

void ComputeActive(GameObject& go, bool parentActive, std::vector<GameObject*>* wake) {
    // The flag lives in GameObject; ObjectLifecycle is its friend and does the write.
    ObjectLifecycle::SetActiveFlag(go, parentActive && go.IsActiveSelf());
    if (wake != nullptr && go.GetAllComponents().size() > 1)
        wake->push_back(&go);
    for (Transform* child : go.GetTransform().GetChildren())
        ComputeActive(child->GetGameObject(), go.IsActiveInHierarchy(), wake);
}

}  // namespace

void ObjectLifecycle::SetActiveFlag(GameObject& go, bool active) {
    go.m_ActiveInHierarchy = active;
}

void ObjectLifecycle::PrefetchTree(const Transform& root) {
#if defined(__GNUC__)
    // Breadth first: the loads of one level do not wait on each other.
    std::vector<const Transform*>& queue = State().prefetchQueue;
    queue.assign(1, &root);
    for (size_t i = 0; i < queue.size(); ++i) {
        const Transform* t = queue[i];
        const GameObject* go = t->m_GameObject;
        __builtin_prefetch(&go->m_ActiveSelf);
        __builtin_prefetch(&go->m_Components);
        for (const Transform* child : t->m_Children) {
            __builtin_prefetch(&child->m_GameObject);
            __builtin_prefetch(&child->m_Children);
            queue.push_back(child);
        }
    }
#else
    (void)root;
#endif
}

void ObjectLifecycle::RefreshActive(GameObject& root) {
    Transform* parent = root.GetTransform().GetParent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().IsActiveInHierarchy();
    // A subtree that was off and stays off (a pooled object moved between parents) has nothing to
    // wake or put to sleep, and its flags were all set when it went off.
    if (!root.IsActiveInHierarchy() && !(parentActive && root.IsActiveSelf()))
        return;
    FreeWatch watch;
    WakeList list;
    std::vector<GameObject*>& order = list.Get();
    PrefetchTree(root.GetTransform());
    ComputeActive(root, parentActive, root.IsInScene() ? &order : nullptr);
    for (size_t k = 0; k < order.size(); ++k) {
        // Index loop: a callback may add components to the object, or free it or any other.
        // The Transform has no hooks.
        for (size_t i = 1; order[k] != nullptr && i < order[k]->m_Components.size(); ++i) {
            GameObject& go = *order[k];
            Component& c = *go.m_Components[i];
            if (go.IsActiveInHierarchy()) {
                LifecycleAccess::Wake(c);
            } else {
                LifecycleAccess::Sleep(c, true);
            }
            watch.Drop(order);
        }
    }
}

void ObjectLifecycle::OnAttached(Component& component) {
    LifecycleAccess::Wake(component);
}

void ObjectLifecycle::SetBehaviourEnabled(Component& component, bool enabled) {
    if (enabled) {
        LifecycleAccess::Wake(component);
    } else {
        LifecycleAccess::Sleep(component, false);
    }
}

void ObjectLifecycle::MarkDestroy(Object& object) {
    if (object.IsDestroying())
        return;
    NoteHierarchyChangeOf(object);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        std::vector<GameObject*> order;
        CollectPreOrder(*go, order);
        for (GameObject* each : order) {
            each->m_Destroying = true;
            for (const auto& c : each->m_Components)
                c->m_Destroying = true;
        }
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Log::Error("Destroying the Transform of '" + c->GetGameObject().GetName() +
                       "' is not allowed; destroy the GameObject instead");
            return;
        }
        c->m_Destroying = true;
    }
    State().pendingDestroy.emplace_back(&object);
}

void ObjectLifecycle::FlushDestroys() {
    LifecycleState& s = State();
    // OnDestroy may destroy more; bounded so a handler that keeps doing so cannot hang the frame.
    for (int pass = 0; pass < 16 && !s.pendingDestroy.empty(); ++pass) {
        std::vector<Ref<Object>> batch;
        batch.swap(s.pendingDestroy);
        for (const Ref<Object>& ref : batch) {
            if (Object* o = ref.Get())
                DestroyNow(*o);
        }
    }
}

// Runs the dying hooks of go's tree (OnDisable, OnDestroy) and takes go out of its parent, scene
// or the templates. False when a hook freed go.
bool ObjectLifecycle::KillTree(GameObject& go) {
    if (go.IsInScene()) {
        FreeWatch watch;
        std::vector<GameObject*> order;
        CollectPreOrder(go, order);
        for (GameObject* each : order) {
            each->m_Destroying = true;
            for (size_t i = 0; i < each->m_Components.size(); ++i)
                each->m_Components[i]->m_Destroying = true;
        }
        for (size_t k = 0; k < order.size(); ++k) {
            // Index loops: a hook may add components, or free this object or any other.
            for (size_t i = 0; order[k] != nullptr && i < order[k]->m_Components.size(); ++i) {
                LifecycleAccess::Kill(*order[k]->m_Components[i]);
                watch.Drop(order);
            }
        }
        // Freed, or put out of play over frames (which takes it out of its scene).
        if (order[0] == nullptr || !go.IsInScene())
            return false;
    }
    Transform& t = go.GetTransform();
    if (t.GetParent() != nullptr) {
        t.DetachFromParent();
    } else if (go.IsInScene()) {
        RemoveRoot(go);
    } else {
        RemoveTemplateRoot(go);
    }
    return true;
}

void ObjectLifecycle::NoteFreed(const GameObject& go) {
    LifecycleState& s = State();
    if (s.watchDepth > 0)
        s.freed.push_back(&go);
}

void ObjectLifecycle::DestroyNow(Object& object) {
    NoteHierarchyChangeOf(object);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (KillTree(*go))
            delete go;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c) != nullptr)
            return;
        GameObject& owner = c->GetGameObject();
        c->m_Destroying = true;
        if (owner.IsInScene())
            LifecycleAccess::Kill(*c);
        auto& list = owner.m_Components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                list.erase(it);
                break;
            }
        }
    }
}

// As DestroyNow, but the tree is freed later by FreeBuried: to the rest of the game it is gone
// now (its Refs are dead, it is in no scene and no live list), only its memory waits.
void ObjectLifecycle::Bury(GameObject& root) {
    NoteHierarchyChange(root);
    if (!KillTree(root))
        return;
    auto killRefs = [](Object& object) {
        if (object.m_Block)
            object.m_Block->object = nullptr;
    };
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->m_Destroying = true;
        go->m_Scene = nullptr;
        killRefs(*go);
        for (const auto& c : go->m_Components) {
            c->m_Destroying = true;
            Unregister(*c);
            killRefs(*c);
        }
        for (Transform* child : go->GetTransform().m_Children)
            stack.push_back(&child->GetGameObject());
    }
    State().buried.push_back(&root);
}

namespace {

// Giving pages back walks the whole heap (a tenth of a millisecond or more), worth it after a level
// or an arena, not after a small scene such as the transition's, freed in the frame a level opens.
constexpr size_t kTrimAfterObjects = 1000;

// The next scene is made while the old one is still up, so the old one's freed pages sit among
// live ones, and the allocator keeps them unless asked to give them back.
void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

// Frees buried objects in the order a root's destructor would (the last child first, children
// before their parent), one object at a time so the work can stop at any point.
void ObjectLifecycle::FreeBuried(size_t maxObjects) {
    LifecycleState& s = State();
    auto& buried = s.buried;
    const bool hadBuried = !buried.empty();
    for (size_t freed = 0; freed < maxObjects && !buried.empty(); ++freed, ++s.freedSinceTrim) {
        GameObject* root = buried.front();
        Transform* leaf = &root->GetTransform();
        while (!leaf->m_Children.empty()) {
            leaf->m_Walked.clear();  // nothing walks a dead tree; the leaf below is about to go
            leaf = leaf->m_Children.back();
        }
        if (leaf == &root->GetTransform()) {
            buried.pop_front();
            delete root;
            continue;
        }
        leaf->m_Parent->m_Children.pop_back();
        leaf->m_Parent = nullptr;
        delete &leaf->GetGameObject();
    }
    if (hadBuried && buried.empty() && s.freedSinceTrim >= kTrimAfterObjects) {
        s.freedSinceTrim = 0;
        ReturnFreedPages();
    }
}

void ObjectLifecycle::SetProvisionalIds(bool on) {
    Object::SetProvisionalIds(on);
}

void ObjectLifecycle::GiveRealIds(const std::vector<GameObject*>& roots) {
    // Walked in pre-order, a copy's tree comes in the order it was made, so the list is most often
    // sorted already; sorted or not, its ids sit beside the objects and the sort reads no object.
    std::vector<std::pair<uint64_t, Object*>> waiting;
    auto note = [&waiting](Object& o) {
        if (o.HasProvisionalId())
            waiting.emplace_back(o.GetInstanceID(), &o);
    };
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        note(*go);
        for (const auto& c : go->m_Components)
            note(*c);
        const auto& children = go->GetTransform().m_Children;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(&(*child)->GetGameObject());
    }
    auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(waiting.begin(), waiting.end(), byId))
        std::sort(waiting.begin(), waiting.end(), byId);
    for (const auto& [id, o] : waiting)
        o->TakeRealId();
}

std::vector<Component*>& ObjectLifecycle::Live() {
    return State().live;
}

std::vector<uint8_t>& ObjectLifecycle::LiveHooks() {
    return State().liveHooks;
}

void ObjectLifecycle::CompactLive() {
    LifecycleState& s = State();
    if (s.liveHoles == 0)
        return;
    size_t out = 0;
    for (size_t i = 0; i < s.live.size(); ++i) {
        Component* c = s.live[i];
        if (c == nullptr)
            continue;
        c->m_LiveIndex = static_cast<int>(out);
        s.liveHooks[out] = s.liveHooks[i];
        s.live[out++] = c;
    }
    s.live.resize(out);
    s.liveHooks.resize(out);
    s.liveHoles = 0;
}

void ObjectLifecycle::Unregister(Component& component) {
    LifecycleState& s = State();
    if (component.m_LiveIndex >= 0 && static_cast<size_t>(component.m_LiveIndex) < s.live.size() &&
        s.live[static_cast<size_t>(component.m_LiveIndex)] == &component) {
        s.live[static_cast<size_t>(component.m_LiveIndex)] = nullptr;
        s.liveHooks[static_cast<size_t>(component.m_LiveIndex)] = 0;
        ++s.liveHoles;
    }
    component.m_LiveIndex = -1;
}

void ObjectLifecycle::AddTemplateRoot(GameObject& root) {
    State().templateRoots.push_back(&root);
}

void ObjectLifecycle::RemoveTemplateRoot(GameObject& root) {
    auto& roots = State().templateRoots;
    auto it = std::find(roots.rbegin(), roots.rend(), &root);
    if (it != roots.rend())
        roots.erase(std::next(it).base());
}

void ObjectLifecycle::SetSceneRecursive(GameObject& go, Scene* scene) {
    go.m_Scene = scene;
    for (Transform* child : go.GetTransform().GetChildren())
        SetSceneRecursive(child->GetGameObject(), scene);
}

void ObjectLifecycle::AdoptIntoScene(GameObject& root, Scene& scene) {
    NoteHierarchyChange(root);
    RemoveTemplateRoot(root);
    scene.roots.push_back(&root);
    SetSceneRecursive(root, &scene);
    RefreshActive(root);
}

void ObjectLifecycle::NoteHierarchyChange(GameObject& go) {
    const uint64_t version = ++State().hierarchyVersion;
    for (Transform* t = &go.GetTransform(); t != nullptr; t = t->GetParent())
        t->GetGameObject().m_HierarchyVersion = version;
}

void ObjectLifecycle::NoteHierarchyChangeOf(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        NoteHierarchyChange(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        NoteHierarchyChange(c->GetGameObject());
    } else {
        ++State().hierarchyVersion;
    }
}

uint64_t ObjectLifecycle::NextHierarchyVersion() {
    return ++State().hierarchyVersion;
}

uint64_t ObjectLifecycle::GetHierarchyVersion() {
    return State().hierarchyVersion;
}

void ObjectLifecycle::RemoveRoot(GameObject& go) {
    for (Scene* scene : {&State().active, &State().persistent}) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
}

Scene& ObjectLifecycle::ActiveScene() {
    return State().active;
}
Scene& ObjectLifecycle::PersistentScene() {
    return State().persistent;
}

void ObjectLifecycle::ReplaceActiveScene(const std::string& name) {
    Scene& scene = State().active;
    // OnDestroy handlers may still create objects in the dying scene; those go too.
    for (int pass = 0; pass < 16 && !scene.roots.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
        for (const Ref<GameObject>& root : roots) {
            if (root)
                Bury(*root);
        }
    }
    for (GameObject* left : std::vector<GameObject*>(scene.roots))
        delete left;
    scene.roots.clear();
    scene.name = name;
}

void ObjectLifecycle::Reset() {
    LifecycleState& s = State();
    ++s.hierarchyVersion;  // never back to 0: a list gathered before the reset must not look current
    s.pendingDestroy.clear();
    for (Scene* scene : {&s.active, &s.persistent}) {
        std::vector<GameObject*> roots;
        roots.swap(scene->roots);
        for (GameObject* root : roots)
            delete root;
    }
    FreeBuried(SIZE_MAX);
    std::vector<GameObject*> templates;
    templates.swap(s.templateRoots);
    for (GameObject* root : templates)
        delete root;
    s.live.clear();
    s.liveHooks.clear();
    s.liveHoles = 0;
    s.active.name.clear();
}

}  // namespace engine
