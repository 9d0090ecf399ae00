#include "engine/content/Content.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentPrefetch.h"
#include "engine/content/Resources.h"
#include "engine/content/detail/ContentError.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/content/detail/JsonFieldWriter.h"
#include "engine/content/detail/PrefabBuilder.h"
#include "engine/content/detail/TemplateCache.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

void InstallContent() {
    static bool installed = false;
    SceneManager::SetBuilder(BuildScene);
    if (installed)
        return;
    installed = true;
    // The lifecycle frees templates on reset; the cache only forgets them.
    Engine::AddResetHook([] {
        TemplateCache::Clear();
        ContentPrefetch::Discard();
    });
}

bool BuildScene(const std::string& name, std::vector<GameObject*>& roots) {
    if (!Resources::IsValidName(name)) {
        Log::Error("Content: '" + name +
                   "' is not a scene name (relative to the content root, without '..')");
        return false;
    }
    std::string file = detail::SceneFile(Application::GetContentPath(), name);
    json scene;
    if (std::optional<json> parsed = ContentPrefetch::Take(file)) {
        scene = std::move(*parsed);
    } else {
        std::string text;
        std::string why;
        if (!Application::ReadFile(file, text, why)) {
            Log::Error("Content: " + file + ": no such scene");
            return false;
        }
        try {
            scene = json::parse(text, nullptr, true, true);
        } catch (const json::parse_error& e) {
            Log::Error("Content: " + file + ": does not parse: " + e.what());
            return false;
        }
    }
    try {
        PrefabBuilder(file).BuildScene(scene, roots);
    } catch (const ContentError& e) {
        Log::Error("Content: " + file + ": " + (e.GetKey().empty() ? "" : e.GetKey() + ": ") + e.what());
        for (GameObject* root : roots)
            DestroyImmediate(root);
        roots.clear();
        return false;
    }
    return true;
}

namespace {

std::string PathFrom(const GameObject& root, Object* target) {
    const GameObject* go = dynamic_cast<GameObject*>(target);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(target))
            go = &c->GetGameObject();
    }
    std::string path;
    for (const Transform* t = go ? &go->GetTransform() : nullptr; t != nullptr; t = t->GetParent()) {
        if (&t->GetGameObject() == &root)
            return path.empty() ? "." : path;
        path = path.empty() ? t->GetGameObject().GetName() : t->GetGameObject().GetName() + "/" + path;
    }
    return "";
}

json Dump(const GameObject& go, const GameObject& root) {
    json node = json::object();
    node["name"] = go.GetName();
    node["layer"] = go.GetLayer();
    node["active"] = go.IsActiveSelf();
    const Transform& t = go.GetTransform();
    Vector3 e = t.GetLocalEulerAngles();
    node["transform"] = {
        {"position", {t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalPosition().z}},
        {"rotation", {e.x, e.y, e.z}},
        {"scale", {t.GetLocalScale().x, t.GetLocalScale().y, t.GetLocalScale().z}}};
    json components = json::array();
    for (const auto& c : go.GetAllComponents()) {
        if (c.get() == &t)
            continue;
        JsonFieldWriter writer([&](Object* o) { return PathFrom(root, o); });
        c->Visit(writer);
        json fields = writer.Take();
        fields["type"] = c->GetTypeName();
        components.push_back(std::move(fields));
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (const Transform* child : t.GetChildren())
        children.push_back(Dump(child->GetGameObject(), root));
    node["children"] = std::move(children);
    return node;
}

}  // namespace

std::string DumpObject(const GameObject& object) {
    return Dump(object, object).dump(2);
}

}  // namespace engine
