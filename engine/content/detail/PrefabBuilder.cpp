/*
 * Builds game object trees from JSON in two ways that apply the same keys in the same order:
 * recursively for prefabs, and for scenes through the explicit stack m_Open, so that the work can
 * stop between nodes and resume. Either way a node's object is made first and its keys are applied
 * to it afterwards. Reference fields are only collected in m_Fixups meanwhile and are resolved
 * once the whole tree stands, since a path may lead to an object built later. BeginScene must come
 * before StepScene, and the scene JSON must outlive the last step because the builder keeps
 * pointers and iterators into it.
 */
#include "engine/content/detail/PrefabBuilder.h"

#include "engine/content/detail/ContentError.h"
#include "engine/content/detail/TemplateCache.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace engine {

using nlohmann::json;

namespace {

// An empty side drops the dot too: "roots[0]" and "name" give "roots[0].name", while "" and "name"
// give just "name".
std::string Join(const std::string& key, const std::string& part) {
    return key.empty() ? part : part.empty() ? key : key + "." + part;
}

// Nodes being built right now, across the builders of included prefabs.
int g_Depth = 0;

// A scene built a piece at a time is not on the stack: its open nodes count as levels here.
struct DepthGuard {
    // MakeNodeObject compares g_Depth with kMaxDepth. With 3 scene nodes open, the next one is
    // made under a guard of 4 levels, just as if three BuildNode calls were waiting above it.
    explicit DepthGuard(size_t levels = 1) : m_Levels(static_cast<int>(levels)) { g_Depth += m_Levels; }
    ~DepthGuard() { g_Depth -= m_Levels; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int m_Levels;
};

}  // namespace

// Recurses up to the outermost key and appends each step on the way back, so index 2 of "children"
// below index 0 of "roots" reads roots[0].children[2]. An override step shows its path instead, as
// in overrides["Door/Handle"]. A key without a list adds nothing, so errors in a prefab's root
// start directly at the field.
std::string PrefabBuilder::NodeKey::Text() const {
    if (list == nullptr)
        return parent != nullptr ? parent->Text() : "";
    std::string where = list;
    if (path != nullptr)
        where.append("[\"").append(*path).append("\"]");
    else
        where.append("[").append(std::to_string(index)).append("]");
    return Join(parent != nullptr ? parent->Text() : "", where);
}

std::string PrefabBuilder::NodeKey::At(const std::string& field) const {
    return Join(Text(), field);
}

namespace {

// where is a callable, not a string, so the place in the file is spelt out only when the value is
// refused. With allowScalar, 2 gives (2, 2, 2); an array must hold exactly three numbers in either
// case.
template <class Where>
Vector3 ReadVector3(const json& j, const Where& where, bool allowScalar) {
    if (allowScalar && j.is_number()) {
        float s = j.get<float>();
        return {s, s, s};
    }
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        throw ContentError(where(), allowScalar ? "expected [x, y, z] or a number" : "expected [x, y, z]");
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

GameObject* PrefabBuilder::BuildPrefab(const json& node) {
    GameObject* root = BuildNode(node, NodeKey{});
    // BuildNode frees its own object when it throws, but once it has returned, the tree is held
    // only here, so a reference that cannot be resolved has to destroy it before the error goes
    // on.
    try {
        ResolveFixups({root}, false);
    } catch (...) {
        DestroyImmediate(root);
        throw;
    }
    return root;
}

void PrefabBuilder::BuildScene(const json& scene, std::vector<GameObject*>& roots) {
    BeginScene(scene);
    // The loop is needed even though time never runs out: StepScene also returns false around a
    // prefab's first load, so one scene may take several calls.
    while (!StepScene(roots, [] { return false; })) {
    }
}

// Accepts either a bare array of nodes or an object whose only key is "roots". Only a pointer to
// the list is kept and nothing is built yet.
void PrefabBuilder::BeginScene(const json& scene) {
    const json* list = &scene;
    if (scene.is_object()) {
        for (auto it = scene.begin(); it != scene.end(); ++it) {
            if (it.key() != "roots")
                throw ContentError(it.key(), "unknown key '" + it.key() + "' in a scene");
        }
        auto it = scene.find("roots");
        if (it == scene.end())
            throw ContentError("roots", "a scene needs a \"roots\" array");
        list = &*it;
    }
    if (!list->is_array())
        throw ContentError("roots", "expected an array of objects");
    m_SceneRoots = list;
    m_NextRoot = 0;
    m_Open.clear();
}

// BuildNode and ApplyNode over an explicit stack: each node's keys in order, a child's whole build
// where its parent's "children" key stands, and the child put under its parent once built.
bool PrefabBuilder::StepScene(std::vector<GameObject*>& roots, const std::function<bool()>& outOfTime) {
    // A prefab's first load is the biggest piece there is: it has a slice to itself.
    bool madeOne = false;
    bool loadedOne = false;
    // The first node of a call is made whatever the clock says, so every call gets further. After
    // that, a node that would load a prefab waits for the next call, and nothing more is made
    // after such a load. For siblings A, B and C where only B needs a load, the calls make A, then
    // B, then C, even with time to spare.
    auto mayMake = [&](const json& node) {
        if (!madeOne)
            return true;
        return !loadedOne && !LoadsTemplate(node) && !outOfTime();
    };
    auto open = [&](const json& node, const NodeKey& key) {
        // Has to be asked before MakeNodeObject, which loads the template and so changes the
        // answer.
        loadedOne = LoadsTemplate(node);
        DepthGuard depth(m_Open.size() + 1);
        GameObject* go = MakeNodeObject(node, key);
        m_Open.push_back(OpenNode{&node, key, go, node.begin(), 0, node.contains("prefab")});
        madeOne = true;
    };
    try {
        while (true) {
            if (m_Open.empty()) {
                if (m_NextRoot == m_SceneRoots->size()) {
                    // Reached only when the last root is complete, so every name and child that a
                    // reference path can mention is already in place.
                    ResolveFixups(roots, true);
                    return true;
                }
                const json& root = (*m_SceneRoots)[m_NextRoot];
                if (!mayMake(root))
                    return false;
                const size_t i = m_NextRoot++;
                open(root, NodeKey{nullptr, "roots", i});
                continue;
            }
            OpenNode& node = m_Open.back();
            if (node.at == node.node->end()) {
                // go is copied out first because pop_back destroys the entry that node refers to.
                GameObject* go = node.go;
                m_Open.pop_back();
                if (m_Open.empty()) {
                    roots.push_back(go);
                } else {
                    go->GetTransform().SetParent(&m_Open.back().go->GetTransform(), false);
                    // The parent's iterator has stayed on "children" all this time; only this
                    // count moves it on to the next child.
                    ++m_Open.back().child;
                }
                continue;
            }
            const std::string& k = node.at.key();
            const json& v = node.at.value();
            if (k != "children") {
                // An "overrides" key may itself contain children, which ApplyNode builds
                // recursively, so the open scene nodes have to count towards the depth limit here
                // as well.
                DepthGuard depth(m_Open.size());
                ApplyKey(*node.go, k, v, node.key, node.isOverride);
                ++node.at;
                continue;
            }
            // Must run before the size is used, because a JSON value that is not an array answers
            // size() too. An empty array passes the check and is then stepped over at once.
            if (node.child == 0)
                CheckChildren(v, node.key);
            if (node.child == v.size()) {
                ++node.at;
                node.child = 0;
                continue;
            }
            // Stopping here changes neither the node's iterator nor its child count, so the next
            // call comes back to this same child.
            if (!mayMake(v[node.child]))
                return false;
            open(v[node.child], NodeKey{&node.key, "children", node.child});
        }
    } catch (...) {
        // Only unfinished nodes are freed. Roots already completed stay in the caller's list, and
        // the caller has to deal with them.
        DropOpenNodes();
        throw;
    }
}

// A malformed node or a "prefab" that is not a string answers false, which leaves it to
// MakeNodeObject to report the error with its place.
bool PrefabBuilder::LoadsTemplate(const json& node) {
    if (!node.is_object())
        return false;
    auto prefab = node.find("prefab");
    return prefab != node.end() && prefab->is_string() && !TemplateCache::Has(prefab->get<std::string>());
}

// An open node is attached to its parent only when it is complete, so destroying the outermost one
// would not reach the others; each needs its own call.
void PrefabBuilder::DropOpenNodes() {
    while (!m_Open.empty()) {
        DestroyImmediate(m_Open.back().go);
        m_Open.pop_back();
    }
}

// The recursive step: ApplyNode calls back here for each child, and the guard holds one level
// until the whole subtree is done. The caller receives an object without a parent and attaches it.
// If a key fails, the object is destroyed here, as nobody else knows of it yet.
GameObject* PrefabBuilder::BuildNode(const json& node, const NodeKey& key) {
    DepthGuard depth;
    GameObject* go = MakeNodeObject(node, key);
    try {
        ApplyNode(*go, node, key, node.contains("prefab"));
    } catch (...) {
        DestroyImmediate(go);
        throw;
    }
    return go;
}

// The depth test comes before the template is fetched, because fetching may load a prefab and
// build more nodes in turn. Without a "prefab" key the node starts from an empty object; with one
// it starts from an instance of the template, and the node's other keys then change that instance.
GameObject* PrefabBuilder::MakeNodeObject(const json& node, const NodeKey& key) {
    if (g_Depth > kMaxDepth)
        throw ContentError(
            "", "nested deeper than " + std::to_string(kMaxDepth) + " levels");  // the path says no more
    if (!node.is_object())
        throw ContentError(key.Text(), "expected an object node");
    auto prefab = node.find("prefab");
    if (prefab == node.end())
        return GameObject::CreateTemplate("GameObject");
    if (!prefab->is_string())
        throw ContentError(key.At("prefab"), "expected a resource path");
    std::string why;
    GameObject* tpl = TemplateCache::Get(prefab->get<std::string>(), &why);
    if (tpl == nullptr)
        throw ContentError(key.At("prefab"), why);
    return InstantiateTemplate(*tpl);
}

void PrefabBuilder::CheckChildren(const json& children, const NodeKey& key) {
    if (!children.is_array())
        throw ContentError(key.At("children"), "expected an array of objects");
}

// The order is that of the JSON iterator, and nlohmann::json sorts object keys by default.
// "children" is therefore handled before "components", "name" and "transform", however the file
// orders them. StepScene walks the same iterator, so a change of order here has to be matched
// there. isOverride applies to this node alone; BuildNode decides it anew for each child.
void PrefabBuilder::ApplyNode(GameObject& go, const json& node, const NodeKey& key, bool isOverride) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() != "children") {
            ApplyKey(go, it.key(), it.value(), key, isOverride);
            continue;
        }
        CheckChildren(it.value(), key);
        for (size_t i = 0; i < it.value().size(); ++i) {
            GameObject* child = BuildNode(it.value()[i], NodeKey{&key, "children", i});
            child->GetTransform().SetParent(&go.GetTransform(), false);
        }
    }
}

// isOverride is true for a node made from a prefab and for a child override, and only those may
// hold "overrides". Any key not listed is an error, so a misspelt one does not go unnoticed.
void PrefabBuilder::ApplyKey(GameObject& go, const std::string& k, const json& v, const NodeKey& key,
                             bool isOverride) {
    auto at = [&] { return key.At(k); };
    if (k == "prefab") {
        // MakeNodeObject has already used this key to create the object.
        return;
    } else if (k == "name") {
        if (!v.is_string())
            throw ContentError(at(), "expected a string");
        go.SetName(v.get<std::string>());
    } else if (k == "layer") {
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31) {
            throw ContentError(at(), "expected a layer number from 0 to 31");
        }
        go.SetLayer(v.get<int>());
    } else if (k == "active") {
        if (!v.is_boolean())
            throw ContentError(at(), "expected true or false");
        go.SetActive(v.get<bool>());
    } else if (k == "transform") {
        ApplyTransform(go, v, key);
    } else if (k == "components") {
        ApplyComponents(go, v, key);
    } else if (k == "overrides" && isOverride) {
        ApplyChildOverrides(go, v, key);
    } else {
        throw ContentError(at(), "unknown key '" + k + "'" + (isOverride ? " in a prefab override" : ""));
    }
}

void PrefabBuilder::ApplyChildOverrides(GameObject& go, const json& overrides, const NodeKey& key) {
    if (!overrides.is_object())
        throw ContentError(key.At("overrides"), "expected an object of child paths");
    // Every path is found before any is applied, so an override that renames a child cannot
    // hide it from another path.
    std::vector<std::pair<GameObject*, json::const_iterator>> targets;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const NodeKey at{&key, "overrides", 0, &it.key()};
        // An empty path is refused like one that is not found, so the object itself cannot be its
        // own override target.
        Transform* child = it.key().empty() ? nullptr : go.GetTransform().Find(it.key());
        if (child == nullptr)
            throw ContentError(at.Text(), "the prefab has no child at '" + it.key() + "'");
        if (!it.value().is_object())
            throw ContentError(at.Text(), "expected an object node");
        if (it.value().contains("prefab"))
            throw ContentError(at.At("prefab"), "a child override cannot replace the child's prefab");
        // The iterator is kept rather than a copy of the node; it stays valid because the JSON is
        // not modified during the build.
        targets.emplace_back(&child->GetGameObject(), it);
    }
    for (const auto& [child, it] : targets)
        ApplyNode(*child, it.value(), NodeKey{&key, "overrides", 0, &it.key()}, true);
}

// Only the keys present are set, so a prefab instance keeps the rest of its template's transform.
// Rotation is read as three Euler angles, and scale alone may be a single number: 2 means (2, 2,
// 2).
void PrefabBuilder::ApplyTransform(GameObject& go, const json& transform, const NodeKey& key) {
    if (!transform.is_object())
        throw ContentError(key.At("transform"), "expected an object");
    Transform& t = go.GetTransform();
    for (auto it = transform.begin(); it != transform.end(); ++it) {
        auto at = [&] { return key.At("transform." + it.key()); };
        if (it.key() == "position") {
            t.SetLocalPosition(ReadVector3(it.value(), at, false));
        } else if (it.key() == "rotation") {
            t.SetLocalRotation(Euler(ReadVector3(it.value(), at, false)));
        } else if (it.key() == "scale") {
            t.SetLocalScale(ReadVector3(it.value(), at, true));
        } else {
            throw ContentError(at(), "unknown key '" + it.key() + "' (position, rotation, scale)");
        }
    }
}

void PrefabBuilder::ApplyComponents(GameObject& go, const json& components, const NodeKey& key) {
    if (!components.is_array())
        throw ContentError(key.At("components"), "expected an array of components");
    for (size_t i = 0; i < components.size(); ++i) {
        const json& c = components[i];
        auto place = [&] { return key.At("components[" + std::to_string(i) + "]"); };
        if (!c.is_object())
            throw ContentError(place(), "expected a component object");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            throw ContentError(place(), "a component needs a \"type\"");
        const std::string typeName = type->get<std::string>();
        auto at = [&] { return place() + " " + typeName; };
        Component* target = nullptr;
        // An entry whose type the object already has changes the first such component instead of
        // adding another. That is how a node made from a prefab adjusts the prefab's components,
        // and fields the entry leaves out keep their values.
        for (const auto& existing : go.GetAllComponents()) {
            if (typeName == existing->GetTypeName()) {
                target = existing.get();
                break;
            }
        }
        if (target == nullptr) {
            std::unique_ptr<Component> made = ComponentRegistry::Create(typeName);
            if (!made)
                throw ContentError(at(), "unknown component type '" + typeName + "'");
            target = go.AddComponent(std::move(made));
        }
        // The reader names fields from the component; the place in the file is added to what it
        // reports, and to its reference fields, which are reported after the whole tree is built.
        const size_t firstFixup = m_Fixups.size();
        try {
            JsonFieldReader reader(c, "", m_Fixups);
            target->Visit(reader);
            // "type" was read above to choose the component, not by its Visit, so it has to be
            // excused from the check for unused keys.
            reader.CheckAllKeysUsed({"type"});
            for (const ContentWarning& w : reader.GetWarnings())
                Log::Error("Content: " + m_File + ": " + Join(at(), w.key) + ": " + w.message);
        } catch (const ContentError& e) {
            // The reader was given an empty key and knows only the field, so the place is put in
            // front: "speed" becomes "roots[0].components[1] Door.speed".
            throw ContentError(Join(at(), e.GetKey()), e.what());
        }
        // Entries before firstFixup belong to components handled earlier and already carry their
        // place, so only the new ones get the prefix.
        if (m_Fixups.size() > firstFixup) {
            const std::string where = at();
            for (size_t f = firstFixup; f < m_Fixups.size(); ++f)
                m_Fixups[f].key = Join(where, m_Fixups[f].key);
        }
    }
}

// In a prefab the path starts below the single root, and "" or "." means the root itself. In a
// scene the first part names a root: "Level/Door/Handle" looks for a root called "Level" and then
// for "Door/Handle" under it. If several roots share the name, they are tried in order until one
// has the rest of the path.
void PrefabBuilder::ResolveFixups(const std::vector<GameObject*>& roots, bool sceneRoots) {
    for (const RefFixup& f : m_Fixups) {
        GameObject* target = nullptr;
        if (!sceneRoots) {
            GameObject* root = roots.front();
            if (f.path.empty() || f.path == ".") {
                target = root;
            } else if (Transform* t = root->GetTransform().Find(f.path)) {
                target = &t->GetGameObject();
            }
        } else {
            size_t slash = f.path.find('/');
            std::string rootName = f.path.substr(0, slash);
            for (GameObject* root : roots) {
                if (root->GetName() != rootName)
                    continue;
                if (slash == std::string::npos) {
                    target = root;
                } else if (Transform* t = root->GetTransform().Find(f.path.substr(slash + 1))) {
                    target = &t->GetGameObject();
                }
                if (target != nullptr)
                    break;
            }
        }
        if (target == nullptr)
            throw ContentError(f.key, "no object at path '" + f.path + "'");
        // The game object itself is used if the field accepts it; otherwise one of its components
        // that the field accepts is looked up.
        Object* value = f.slot.accepts(target) ? target : target->FindComponentWhere(f.slot.accepts);
        if (value == nullptr)
            throw ContentError(f.key, "the object at '" + f.path + "' has no part of the field's type");
        f.slot.Assign(value);
    }
    // Emptied so that the next build with this builder does not assign these slots again.
    m_Fixups.clear();
}

}  // namespace engine
