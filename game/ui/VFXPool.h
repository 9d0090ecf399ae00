// VFXPool: the scene's pool of named effect templates. Spawning reuses a returned copy when there
// is one, else instantiates the template; returning deactivates the copy and keeps it under the
// pool's node for the next spawn. It lives and dies with its scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class VFXPool : public engine::Behaviour {
    POLYPOD_COMPONENT(VFXPool)
public:
    struct PreloadEntry {
        std::string Name;
        int Count = 1;
        void Visit(engine::FieldVisitor& v) {
            v("Name", Name);
            v("Count", Count);
        }
    };

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Folder", Folder);
        v("Preload", Preload);
    }
    void Awake() override;

    /// An active copy of the template under parent (this pool's node when null), at the template's
    /// local placement. Null, logged once per name, when the template does not load.
    engine::Transform* Spawn(const std::string& name, engine::Transform* parent = nullptr);
    /// Deactivates the object and keeps it under the pool's node for the next spawn of its name. An
    /// object of another pool (an earlier scene's) is adopted when a template of its name loads.
    void Despawn(engine::Transform& tra);
    /// Whether the object came from this pool (spawned or waiting).
    bool Owns(const engine::GameObject& object) const;

    /// Has count copies of the template at resourcePath made ahead (InstantiateAhead), for the
    /// first copies any pool makes of it: a level that starts with dozens of one effect then does
    /// not copy them all in its first frame. Nothing is made while the template is not loaded: its
    /// loading belongs to the frame that first needs it.
    static void CopyAhead(const std::string& resourcePath, int count);
    /// Copies made ahead of the template and not taken yet.
    static int GetAheadCount(const engine::GameObject& tpl);
    /// CopyAhead of what each pool among a prepared scene's roots makes when it wakes (Preload),
    /// so that the scene's load does not copy them.
    static void CopyPreloadsAhead(const std::vector<engine::GameObject*>& roots);

    /// Copies made, and copies waiting, for a name (tests, benchmarks).
    int GetCreatedCount(const std::string& name) const;
    int GetFreeCount(const std::string& name) const;

    /// Templates are looked up under Resources at Folder + name, then at the bare name.
    std::string Folder = "Effects/";
    /// Copies made when the pool wakes, so the first spawns of a busy effect cost nothing.
    std::vector<PreloadEntry> Preload;

private:
    struct Entry {
        engine::GameObject* Template = nullptr;  // owned by Resources
        bool Missing = false;
        int Created = 0;
        std::vector<engine::Ref<engine::GameObject>> Free;
    };
    Entry* FindEntry(const std::string& name);
    engine::GameObject* MakeCopy(const std::string& name, Entry& entry, engine::Transform* parent);

    std::map<std::string, Entry> m_Entries;
    // Every live copy by object, with the name it was spawned by (copies keep the template's node
    // name, which need not match the resource name).
    struct Owned {
        engine::Ref<engine::GameObject> Object;
        std::string Name;
    };
    std::map<const engine::GameObject*, Owned> m_Owned;
    static constexpr size_t kOwnedSweepMin = 64;
    size_t m_OwnedSweepAt = 0;
};

}  // namespace game
