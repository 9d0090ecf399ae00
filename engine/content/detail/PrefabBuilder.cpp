#include "engine/content/detail/PrefabBuilder.h"

#include "engine/content/detail/ContentError.h"
#include "engine/content/detail/TemplateCache.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace engine {

using nlohmann::json;

namespace {

std::string Join(const std::string& key, const std::string& part) {
    return key.empty() ? part : key + "." + part;
}

Vector3 ReadVector3(const json& j, const std::string& key, bool allowScalar) {
    if (allowScalar && j.is_number()) {
        float s = j.get<float>();
        return {s, s, s};
    }
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        throw ContentError(key, allowScalar ? "expected [x, y, z] or a number" : "expected [x, y, z]");
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

GameObject* PrefabBuilder::BuildPrefab(const json& node) {
    GameObject* root = BuildNode(node, "");
    try {
        ResolveFixups({root}, false);
    } catch (...) {
        DestroyImmediate(root);
        throw;
    }
    return root;
}

void PrefabBuilder::BuildScene(const json& scene, std::vector<GameObject*>& roots) {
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
    for (size_t i = 0; i < list->size(); ++i)
        roots.push_back(BuildNode((*list)[i], "roots[" + std::to_string(i) + "]"));
    ResolveFixups(roots, true);
}

GameObject* PrefabBuilder::BuildNode(const json& node, const std::string& key) {
    if (!node.is_object())
        throw ContentError(key, "expected an object node");
    GameObject* go = nullptr;
    auto prefab = node.find("prefab");
    if (prefab != node.end()) {
        if (!prefab->is_string())
            throw ContentError(Join(key, "prefab"), "expected a resource path");
        std::string why;
        GameObject* tpl = TemplateCache::Get(prefab->get<std::string>(), &why);
        if (tpl == nullptr)
            throw ContentError(Join(key, "prefab"), why);
        go = InstantiateTemplate(*tpl);
    } else {
        go = GameObject::CreateTemplate("GameObject");
    }
    try {
        ApplyNode(*go, node, key, prefab != node.end());
    } catch (...) {
        DestroyImmediate(go);
        throw;
    }
    return go;
}

void PrefabBuilder::ApplyNode(GameObject& go, const json& node, const std::string& key, bool isOverride) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        std::string at = Join(key, k);
        if (k == "prefab") {
            continue;
        } else if (k == "name") {
            if (!v.is_string())
                throw ContentError(at, "expected a string");
            go.SetName(v.get<std::string>());
        } else if (k == "layer") {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31) {
                throw ContentError(at, "expected a layer number from 0 to 31");
            }
            go.SetLayer(v.get<int>());
        } else if (k == "active") {
            if (!v.is_boolean())
                throw ContentError(at, "expected true or false");
            go.SetActive(v.get<bool>());
        } else if (k == "transform") {
            ApplyTransform(go, v, at);
        } else if (k == "components") {
            ApplyComponents(go, v, at);
        } else if (k == "children") {
            if (!v.is_array())
                throw ContentError(at, "expected an array of objects");
            for (size_t i = 0; i < v.size(); ++i) {
                GameObject* child = BuildNode(v[i], at + "[" + std::to_string(i) + "]");
                child->GetTransform().SetParent(&go.GetTransform(), false);
            }
        } else {
            throw ContentError(at, "unknown key '" + k + "'" + (isOverride ? " in a prefab override" : ""));
        }
    }
}

void PrefabBuilder::ApplyTransform(GameObject& go, const json& transform, const std::string& key) {
    if (!transform.is_object())
        throw ContentError(key, "expected an object");
    Transform& t = go.GetTransform();
    for (auto it = transform.begin(); it != transform.end(); ++it) {
        std::string at = Join(key, it.key());
        if (it.key() == "position") {
            t.SetLocalPosition(ReadVector3(it.value(), at, false));
        } else if (it.key() == "rotation") {
            t.SetLocalRotation(Euler(ReadVector3(it.value(), at, false)));
        } else if (it.key() == "scale") {
            t.SetLocalScale(ReadVector3(it.value(), at, true));
        } else {
            throw ContentError(at, "unknown key '" + it.key() + "' (position, rotation, scale)");
        }
    }
}

void PrefabBuilder::ApplyComponents(GameObject& go, const json& components, const std::string& key) {
    if (!components.is_array())
        throw ContentError(key, "expected an array of components");
    for (size_t i = 0; i < components.size(); ++i) {
        const json& c = components[i];
        std::string at = key + "[" + std::to_string(i) + "]";
        if (!c.is_object())
            throw ContentError(at, "expected a component object");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            throw ContentError(at, "a component needs a \"type\"");
        const std::string typeName = type->get<std::string>();
        at += " " + typeName;
        Component* target = nullptr;
        for (const auto& existing : go.GetAllComponents()) {
            if (typeName == existing->GetTypeName()) {
                target = existing.get();
                break;
            }
        }
        if (target == nullptr) {
            std::unique_ptr<Component> made = ComponentRegistry::Create(typeName);
            if (!made)
                throw ContentError(at, "unknown component type '" + typeName + "'");
            target = go.AddComponent(std::move(made));
        }
        JsonFieldReader reader(c, at, m_Fixups);
        target->Visit(reader);
        reader.CheckAllKeysUsed({"type"});
    }
}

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
        Object* value = f.slot.accepts(target) ? target : target->FindComponentWhere(f.slot.accepts);
        if (value == nullptr)
            throw ContentError(f.key, "the object at '" + f.path + "' has no part of the field's type");
        f.slot.Assign(value);
    }
    m_Fixups.clear();
}

}  // namespace engine
