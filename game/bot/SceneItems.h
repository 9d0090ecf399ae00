// SceneItems: what the autoplay bot looks at in the loaded scenes (the planner's gates, items and
// rivals; the arena pilot's diamonds and people), gathered by one walk of the scene and walked
// again, root by root, only where something came, went or moved. The avatar re-plants tentacles
// every few frames, and that must not send the bot through the whole map again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace game {

template <class Entry>
class SceneItems {
public:
    /// Appends what one object gives (nothing, or one entry or more).
    using Pick = void (*)(engine::GameObject& go, std::vector<Entry>& out);

    explicit SceneItems(Pick pick) : m_Pick(pick) {}

    /// Calls fn for the entries of every object of the loaded scenes, inactive ones included, in the
    /// order ForEachSceneObject meets them: what one walk of the scene would give now.
    template <class Fn>
    void ForEach(Fn fn) {
        Refresh();
        for (const Roots& r : m_Roots) {
            for (const Entry& e : r.entries)
                fn(e);
        }
    }
    /// How often a root's hierarchy was walked.
    int GetWalks() const { return m_Walks; }

private:
    struct Roots {
        engine::GameObject* root = nullptr;
        uint64_t version = 0;
        std::vector<Entry> entries;
    };

    void Refresh() {
        const uint64_t version = engine::GetHierarchyVersion();
        if (m_Gathered && version == m_Version)
            return;
        std::vector<Roots> roots;
        engine::ForEachSceneRoot(
            [&](engine::GameObject& root) { roots.push_back(TakeOrGather(root, roots.size())); });
        m_Roots = std::move(roots);
        m_Version = version;
        m_Gathered = true;
    }

    // The entries under root, kept from the last walk when its hierarchy has not changed since.
    // Roots mostly keep their places, so the one at the same place (at) is asked first. Stamps are
    // unique over the run: a new root at a freed root's address never matches.
    Roots TakeOrGather(engine::GameObject& root, size_t at) {
        const auto same = [&root](const Roots& known) {
            return known.root == &root && known.version == root.GetHierarchyVersion();
        };
        const auto take = [](Roots& known) {
            Roots taken = std::move(known);
            known.root = nullptr;
            return taken;
        };
        if (at < m_Roots.size() && same(m_Roots[at]))
            return take(m_Roots[at]);
        for (Roots& known : m_Roots) {
            if (same(known))
                return take(known);
        }
        ++m_Walks;
        Roots fresh{&root, root.GetHierarchyVersion(), {}};
        Gather(root, fresh.entries);
        return fresh;
    }

    void Gather(engine::GameObject& go, std::vector<Entry>& out) const {
        m_Pick(go, out);
        for (engine::Transform* child : go.GetTransform().GetChildren())
            Gather(child->GetGameObject(), out);
    }

    Pick m_Pick;
    std::vector<Roots> m_Roots;  // in scene order
    uint64_t m_Version = 0;      // the scene's, when m_Roots was last brought up to date
    bool m_Gathered = false;
    int m_Walks = 0;
};

}  // namespace game
