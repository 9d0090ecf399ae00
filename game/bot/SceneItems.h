// SceneItems: what the autoplay bot looks at in the loaded scenes (the planner's gates, items and
// rivals; the arena pilot's diamonds and people). It keeps a copy of the scene's tree with what
// each object gave, and after a change looks again only along the hierarchies whose stamp moved:
// the avatar re-plants tentacles every few frames, and that must not send the bot through the map,
// nor through the avatar's other legs.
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
        for (const Node& root : m_Roots)
            Emit(root, fn);
    }
    /// How many objects were asked what they give, over the run.
    long long GetPicks() const { return m_Picks; }

private:
    struct Node {
        engine::GameObject* go = nullptr;
        uint64_t version = 0;
        std::vector<Entry> own;
        std::vector<Node> children;
        size_t count = 0;  // entries here and below
    };

    template <class Fn>
    static void Emit(const Node& node, Fn& fn) {
        if (node.count == 0)
            return;
        for (const Entry& e : node.own)
            fn(e);
        for (const Node& child : node.children)
            Emit(child, fn);
    }

    void Refresh() {
        const uint64_t version = engine::GetHierarchyVersion();
        if (m_Synced && version == m_Version)
            return;
        std::vector<Node> roots;
        engine::ForEachSceneRoot(
            [&](engine::GameObject& root) { roots.push_back(Sync(root, m_Roots, roots.size())); });
        m_Roots = std::move(roots);
        m_Version = version;
        m_Synced = true;
    }

    // The node of go at place at among its siblings, kept whole from olds when its hierarchy has not
    // changed since (stamps are unique, so an object at a freed one's address never passes for it);
    // else asked again, its children likewise.
    Node Sync(engine::GameObject& go, std::vector<Node>& olds, size_t at) {
        Node* old = Find(olds, go, at);
        if (old != nullptr && old->version == go.GetHierarchyVersion()) {
            Node kept = std::move(*old);
            old->go = nullptr;
            return kept;
        }
        Node node;
        node.go = &go;
        node.version = go.GetHierarchyVersion();
        ++m_Picks;
        m_Pick(go, node.own);
        node.count = node.own.size();
        std::vector<Node> none;
        std::vector<Node>& oldChildren = old != nullptr ? old->children : none;
        const auto& children = go.GetTransform().GetChildren();
        node.children.reserve(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            node.children.push_back(Sync(children[i]->GetGameObject(), oldChildren, i));
            node.count += node.children.back().count;
        }
        return node;
    }

    // Siblings mostly keep their places or shift by one as one comes or goes: those are asked first.
    static Node* Find(std::vector<Node>& olds, const engine::GameObject& go, size_t at) {
        for (size_t guess : {at, at + 1, at - 1}) {
            if (guess < olds.size() && olds[guess].go == &go)
                return &olds[guess];
        }
        for (Node& old : olds) {
            if (old.go == &go)
                return &old;
        }
        return nullptr;
    }

    Pick m_Pick;
    std::vector<Node> m_Roots;  // the loaded scenes' roots, in walking order
    uint64_t m_Version = 0;     // the scene's, when m_Roots was last brought up to date
    bool m_Synced = false;
    long long m_Picks = 0;
};

}  // namespace game
