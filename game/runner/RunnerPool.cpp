/*
 * Lends out copies of named templates and takes them back for reuse. Spawn takes from the free
 * list of the requested name and instantiates the template only when nothing usable is left there.
 * Despawn files an object under its own GameObject name, so that name has to match the one Spawn
 * is asked for. All methods share one static state that an engine reset empties, apart from the
 * paths.
 */
#include "game/runner/RunnerPool.h"

#include <map>
#include <set>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace game {

namespace {

struct Entry {
    std::vector<engine::Ref<engine::GameObject>> free;
    int created = 0;
};

struct PoolState {
    std::map<std::string, Entry> entries;
    std::map<std::string, std::string> paths;
    std::set<std::string> missing;
    engine::Ref<engine::GameObject> root;
};

PoolState& State() {
    static PoolState state;
    static bool installed = false;
    if (!installed) {
        // Set before the hook is added, so the hook is installed once and its own calls to State
        // skip this block.
        installed = true;
        engine::Engine::AddResetHook([] {
            State().entries.clear();
            State().missing.clear();
            State().root.Reset();
        });
    }
    return state;
}

engine::Transform& Root() {
    PoolState& s = State();
    // The node can be destroyed with its scene; the Ref then tests false and a new node is made on
    // the next use.
    if (!s.root) {
        engine::GameObject* root = engine::GameObject::Create("RunnerPool");
        s.root = root;
    }
    return s.root->GetTransform();
}

}  // namespace

engine::Transform* RunnerPool::Spawn(const std::string& name, engine::Transform* parent) {
    PoolState& s = State();
    Entry& entry = s.entries[name];
    while (!entry.free.empty()) {
        engine::Ref<engine::GameObject> object = entry.free.back();
        entry.free.pop_back();
        if (!object)
            continue;  // freed with its scene
        engine::Transform& t = object->GetTransform();
        t.SetParent(parent, false);
        // Clears the offset left by the last use. Local scale is not touched here.
        t.SetLocalPosition(engine::Vec3::Zero());
        t.SetLocalRotation(engine::Identity());
        // Activated last, so whatever runs on enabling already sees the new parent and pose.
        object->SetActive(true);
        return &t;
    }
    auto path = s.paths.find(name);
    const std::string& resource = path != s.paths.end() ? path->second : name;
    // A name that failed once is not loaded again until a reset clears the set, even if SetPath
    // gives it another path meanwhile.
    engine::GameObject* tpl = s.missing.count(name) ? nullptr : engine::Resources::Load(resource);
    if (tpl == nullptr) {
        if (s.missing.insert(name).second)
            engine::Log::Error("RunnerPool: no template '" + resource + "' for pooled object '" + name + "'");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*tpl, parent);
    if (copy == nullptr)
        return nullptr;
    ++entry.created;
    if (!copy->IsActiveSelf())
        copy->SetActive(true);
    return &copy->GetTransform();
}

void RunnerPool::Despawn(engine::Transform& tra) {
    engine::GameObject& object = tra.GetGameObject();
    object.SetActive(false);
    tra.SetParent(&Root(), false);
    State().entries[object.GetName()].free.emplace_back(&object);
}

void RunnerPool::SetPath(const std::string& name, const std::string& resourcePath) {
    State().paths[name] = resourcePath;
}

int RunnerPool::GetCreatedCount(const std::string& name) {
    // Looks up with find, since operator[] would add an empty entry for each name asked about.
    auto it = State().entries.find(name);
    return it == State().entries.end() ? 0 : it->second.created;
}

int RunnerPool::GetFreeCount(const std::string& name) {
    auto it = State().entries.find(name);
    return it == State().entries.end() ? 0 : static_cast<int>(it->second.free.size());
}

}  // namespace game
