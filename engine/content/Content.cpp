/*
 * Builds scenes from JSON files in time slices and dumps live objects back to JSON. InstallContent
 * gives the SceneManager a one-call build and a stepped one, and both run the same
 * ContentSceneBuild. Its Step opens the file first, then lets the builder fill m_Roots until the
 * deadline; a content error destroys the roots and ends the build without success. Dumping is
 * separate: it walks a hierarchy and writes references as paths from the dumped object.
 */
#include "engine/content/Content.h"

#include <nlohmann/json.hpp>
#include <optional>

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

namespace {

// A scene file built a few nodes at a time: the file is read and parsed in the first slice, and
// the templates its prefabs load for the first time are noted, as their ids wait with the scene's.
class ContentSceneBuild final : public SceneBuild {
public:
    explicit ContentSceneBuild(std::string name) : m_Name(std::move(name)) {}

    // True means over, not successful, so the caller must ask Succeeded. Once over, further calls
    // do nothing.
    bool Step(Clock::time_point until) override {
        if (m_Over)
            return true;
        TemplateCache::LoadWatch watch(m_Loaded);
        if (!m_Builder) {
            if (!Open()) {
                m_Over = true;
                return true;
            }
            if (until != Clock::time_point::max())
                return false;  // the parse is a slice's worth
        }
        try {
            // The builder is handed a test of the deadline. With time_point::max() the test never
            // comes true, so nothing asks it to stop early.
            if (m_Builder->StepScene(m_Roots, [until] { return Clock::now() >= until; })) {
                m_Over = m_Ok = true;
                m_Scene = json();
            }
        } catch (const ContentError& e) {
            Fail(e);
        }
        return m_Over;
    }
    bool Succeeded() const override { return m_Ok; }
    std::vector<GameObject*> TakeRoots() override { return std::move(m_Roots); }
    std::vector<GameObject*> LoadedTemplates() const override {
        std::vector<GameObject*> out;
        // A template noted earlier may have left the cache since, so Has is asked before Get.
        for (const std::string& path : m_Loaded) {
            if (TemplateCache::Has(path))
                out.push_back(TemplateCache::Get(path, nullptr));
        }
        return out;
    }
    void DropLoadedTemplates() override {
        for (const std::string& path : m_Loaded) {
            GameObject* tpl = TemplateCache::Has(path) ? TemplateCache::Get(path, nullptr) : nullptr;
            if (tpl != nullptr && tpl->HasProvisionalId())  // not loaded again since, for another
                Resources::Unload(path);
        }
        m_Loaded.clear();
    }

private:
    bool Open() {
        if (!Resources::IsValidName(m_Name)) {
            Log::Error("Content: '" + m_Name +
                       "' is not a scene name (relative to the content root, without '..')");
            return false;
        }
        m_File = detail::SceneFile(Application::GetContentPath(), m_Name);
        // A prefetched document is already parsed and is moved out, which skips both the read and
        // the parse.
        if (std::optional<json> parsed = ContentPrefetch::Take(m_File)) {
            m_Scene = std::move(*parsed);
        } else {
            std::string text;
            std::string why;
            if (!Application::ReadFile(m_File, text, why)) {
                Log::Error("Content: " + m_File + ": no such scene");
                return false;
            }
            try {
                m_Scene = json::parse(text, nullptr, true, true);
            } catch (const json::parse_error& e) {
                Log::Error("Content: " + m_File + ": does not parse: " + e.what());
                return false;
            }
        }
        // From here on Step sees a builder and no longer calls Open. If BeginScene throws, Fail
        // sets m_Over, so this builder is not stepped.
        m_Builder.emplace(m_File);
        try {
            m_Builder->BeginScene(m_Scene);
        } catch (const ContentError& e) {
            Fail(e);
            return false;
        }
        return true;
    }

    // Destroys the roots built so far, so a failed scene hands none to TakeRoots. The key, when
    // there is one, stands between the file and the reason in the log line.
    void Fail(const ContentError& e) {
        Log::Error("Content: " + m_File + ": " + (e.GetKey().empty() ? "" : e.GetKey() + ": ") + e.what());
        for (GameObject* root : m_Roots)
            DestroyImmediate(root);
        m_Roots.clear();
        m_Scene = json();
        m_Over = true;
    }

    std::string m_Name;
    std::string m_File;
    json m_Scene;
    std::optional<PrefabBuilder> m_Builder;
    std::vector<GameObject*> m_Roots;
    std::vector<std::string> m_Loaded;
    bool m_Over = false;
    bool m_Ok = false;
};

}  // namespace

void InstallContent() {
    static bool installed = false;
    SceneManager::SetBuilder(BuildScene);
    SceneManager::SetStepBuilder(
        [](const std::string& name) { return std::make_unique<ContentSceneBuild>(name); });
    // The builders are set on each call, but the reset hook is added once; a second hook would
    // repeat the clearing.
    if (installed)
        return;
    installed = true;
    // The lifecycle frees templates on reset; the cache only forgets them.
    Engine::AddResetHook([] {
        TemplateCache::Clear();
        ContentPrefetch::Discard();
    });
}

// Runs the stepped build with no deadline. The caller's list is replaced either way, and is empty
// on failure.
bool BuildScene(const std::string& name, std::vector<GameObject*>& roots) {
    ContentSceneBuild build(name);
    while (!build.Step(SceneBuild::Clock::time_point::max())) {
    }
    roots = build.TakeRoots();
    return build.Succeeded();
}

namespace {

// Climbs from the target to root, putting each name in front: a Barrel under a Turret under root
// gives "Turret/Barrel". Root itself gives ".", while null or an object outside root gives "". A
// component counts as its game object, so two components on one object share a path.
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

// Recurses with the same root throughout, so references deep in the tree are still paths from the
// dumped object. nlohmann's json sorts object keys by name, so the order of assignments here does
// not show in the text.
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
        // The transform is already written under its own key.
        if (c.get() == &t)
            continue;
        JsonFieldWriter writer([&](Object* o) { return PathFrom(root, o); });
        c->Visit(writer);
        json fields = writer.Take();
        // Set after the visit, so it wins over a field that is also called type.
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
