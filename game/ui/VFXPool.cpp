#include "game/ui/VFXPool.h"

#include <algorithm>
#include <map>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace game {

namespace {

struct AheadCopies {
    engine::Ref<engine::GameObject> tpl;
    std::vector<engine::Ref<engine::GameObject>> copies;
};

std::vector<AheadCopies>& Ahead() {
    static std::vector<AheadCopies> ahead;
    static bool installed = false;
    if (!installed) {
        installed = true;
        engine::Engine::AddResetHook([] { Ahead().clear(); });
    }
    return ahead;
}

// Whether a template's file is there, asked once a run: each scene's pool looks its effects up
// again as it wakes, in the frame the scene opens. Content does not change while the game runs.
bool TemplateExists(const std::string& path) {
    static std::map<std::string, bool> known;
    static bool installed = false;
    if (!installed) {
        installed = true;
        engine::Engine::AddResetHook([] { known.clear(); });
    }
    if (engine::Resources::IsLoaded(path))
        return true;
    auto [it, inserted] = known.try_emplace(path, false);
    if (inserted)
        it->second = engine::Resources::LoadText(path).has_value();
    return it->second;
}

AheadCopies* FindAhead(const engine::GameObject& tpl) {
    for (AheadCopies& a : Ahead()) {
        if (a.tpl.Get() == &tpl)
            return &a;
    }
    return nullptr;
}

// A copy of tpl made ahead, adopted under parent with the ids an Instantiate now would give it.
engine::GameObject* TakeAhead(const engine::GameObject& tpl, engine::Transform* parent) {
    AheadCopies* ahead = FindAhead(tpl);
    while (ahead != nullptr && !ahead->copies.empty()) {
        engine::GameObject* copy = ahead->copies.back().Get();
        ahead->copies.pop_back();
        if (copy != nullptr) {
            engine::AdoptCopy(*copy, parent, false);
            return copy;
        }
    }
    return nullptr;
}

}  // namespace

void VFXPool::CopyAhead(const std::string& resourcePath, int count) {
    // Copies of a template that has been unloaded would never be taken.
    std::erase_if(Ahead(), [](AheadCopies& a) {
        if (a.tpl)
            return false;
        for (auto& copy : a.copies)
            engine::DestroyImmediate(copy.Get());
        return true;
    });
    if (!engine::Resources::IsLoaded(resourcePath))
        return;
    engine::GameObject* tpl = engine::Resources::Load(resourcePath);
    AheadCopies* ahead = FindAhead(*tpl);
    if (ahead == nullptr)
        ahead = &Ahead().emplace_back(AheadCopies{tpl, {}});
    std::erase_if(ahead->copies, [](const engine::Ref<engine::GameObject>& c) { return !c; });
    while (static_cast<int>(ahead->copies.size()) < count)
        ahead->copies.emplace_back(engine::InstantiateAhead(*tpl));
}

void VFXPool::CopyPreloadsAhead(const std::vector<engine::GameObject*>& roots) {
    for (engine::GameObject* root : roots) {
        for (const VFXPool* pool : root->GetComponentsInChildren<VFXPool>(true)) {
            for (const PreloadEntry& p : pool->Preload) {
                // The template FindEntry will take: in the folder when the file is there.
                const std::string inFolder = pool->Folder + p.Name;
                const bool folder = !pool->Folder.empty() && TemplateExists(inFolder);
                CopyAhead(folder ? inFolder : p.Name, p.Count);
            }
        }
    }
}

int VFXPool::GetAheadCount(const engine::GameObject& tpl) {
    const AheadCopies* ahead = FindAhead(tpl);
    if (ahead == nullptr)
        return 0;
    return static_cast<int>(std::count_if(ahead->copies.begin(), ahead->copies.end(),
                                          [](const engine::Ref<engine::GameObject>& c) { return bool(c); }));
}

void VFXPool::Awake() {
    for (const PreloadEntry& p : Preload) {
        Entry* entry = FindEntry(p.Name);
        if (entry == nullptr)
            continue;
        for (int i = 0; i < p.Count; ++i) {
            engine::GameObject* copy = MakeCopy(p.Name, *entry, &GetTransform());
            copy->SetActive(false);
            entry->Free.emplace_back(copy);
        }
    }
}

VFXPool::Entry* VFXPool::FindEntry(const std::string& name) {
    auto it = m_Entries.find(name);
    if (it == m_Entries.end()) {
        Entry entry;
        // Only a path that exists is loaded, so a miss in the folder logs nothing by itself.
        if (!Folder.empty() && TemplateExists(Folder + name))
            entry.Template = engine::Resources::Load(Folder + name);
        else if (TemplateExists(name))
            entry.Template = engine::Resources::Load(name);
        if (entry.Template == nullptr) {
            entry.Missing = true;
            engine::Log::Error("VFX: no effect template \"" + name + "\" (looked in Resources/" + Folder +
                               " and Resources/)");
        }
        it = m_Entries.emplace(name, std::move(entry)).first;
    }
    return it->second.Missing ? nullptr : &it->second;
}

engine::GameObject* VFXPool::MakeCopy(const std::string& name, Entry& entry, engine::Transform* parent) {
    // Entries of freed copies only hold memory (every lookup checks the Ref), so they are swept
    // when the map has doubled, not at every copy: a level's avatar takes dozens at once.
    if (m_Owned.size() >= m_OwnedSweepAt) {
        std::erase_if(m_Owned, [](const auto& kv) { return !kv.second.Object; });
        m_OwnedSweepAt = std::max<size_t>(kOwnedSweepMin, 2 * m_Owned.size());
    }
    engine::GameObject* copy = TakeAhead(*entry.Template, parent);
    if (copy == nullptr)
        copy = engine::Instantiate(*entry.Template, parent, false);
    ++entry.Created;
    m_Owned[copy] = Owned{engine::Ref<engine::GameObject>(copy), name};
    return copy;
}

engine::Transform* VFXPool::Spawn(const std::string& name, engine::Transform* parent) {
    Entry* entry = FindEntry(name);
    if (entry == nullptr)
        return nullptr;
    if (parent == nullptr)
        parent = &GetTransform();
    while (!entry->Free.empty()) {
        engine::Ref<engine::GameObject> ref = entry->Free.back();
        entry->Free.pop_back();
        engine::GameObject* object = ref.Get();
        if (object == nullptr)
            continue;  // died with a parent outside the pool
        engine::Transform& t = object->GetTransform();
        const engine::Transform& tpl = entry->Template->GetTransform();
        t.SetParent(parent, false);
        t.SetLocalPosition(tpl.GetLocalPosition());
        t.SetLocalRotation(tpl.GetLocalRotation());
        t.SetLocalScale(tpl.GetLocalScale());
        object->SetActive(true);
        return &t;
    }
    return &MakeCopy(name, *entry, parent)->GetTransform();
}

void VFXPool::Despawn(engine::Transform& tra) {
    engine::GameObject& object = tra.GetGameObject();
    auto owned = m_Owned.find(&object);
    if (owned != m_Owned.end() && owned->second.Object.Get() != &object)
        owned = m_Owned.end();  // a freed copy's address, reused
    std::string name;
    if (owned != m_Owned.end()) {
        name = owned->second.Name;
    } else {
        // Spawned by an earlier scene's pool under an object that outlived it (a panel).
        name = object.GetName();
        if (FindEntry(name) == nullptr) {
            engine::Log::Error("VFX: \"" + name + "\" was not spawned by the effects pool; hidden instead");
            object.SetActive(false);
            return;
        }
        m_Owned[&object] = Owned{engine::Ref<engine::GameObject>(&object), name};
    }
    Entry& entry = m_Entries[name];
    const bool waiting =
        std::any_of(entry.Free.begin(), entry.Free.end(),
                    [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == &object; });
    object.SetActive(false);
    tra.SetParent(&GetTransform(), false);
    if (!waiting)
        entry.Free.emplace_back(&object);
}

bool VFXPool::Owns(const engine::GameObject& object) const {
    auto it = m_Owned.find(&object);
    return it != m_Owned.end() && it->second.Object.Get() == &object;
}

int VFXPool::GetCreatedCount(const std::string& name) const {
    auto it = m_Entries.find(name);
    return it == m_Entries.end() ? 0 : it->second.Created;
}

int VFXPool::GetFreeCount(const std::string& name) const {
    auto it = m_Entries.find(name);
    if (it == m_Entries.end())
        return 0;
    return static_cast<int>(std::count_if(it->second.Free.begin(), it->second.Free.end(),
                                          [](const engine::Ref<engine::GameObject>& r) { return bool(r); }));
}

}  // namespace game
