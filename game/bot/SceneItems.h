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
    /// Lets go of the kept tree (a scene left behind); the next ForEach walks the scene afresh.
    void Clear() {
        m_Roots = {};
        m_Synced = false;
    }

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
        size_t cursor = 0;
        engine::ForEachSceneRoot([&](engine::GameObject& root) { Keep(roots, Sync(root, m_Roots, cursor)); });
        m_Roots = std::move(roots);
        m_Version = version;
        m_Synced = true;
    }

    // A leaf that gives nothing is not kept: asking it again costs what finding it would, and most
    // of a scene's objects are such leaves (bones, shaping points, UI pieces).
    static void Keep(std::vector<Node>& into, Node&& node) {
        if (node.count > 0 || !node.go->GetTransform().GetChildren().empty())
            into.push_back(std::move(node));
    }

    // The node of go, kept whole from olds when its hierarchy has not changed since (stamps are
    // unique, so an object at a freed one's address never passes for it); else asked again, its
    // children likewise. cursor: where among olds the next sibling is looked for first.
    Node Sync(engine::GameObject& go, std::vector<Node>& olds, size_t& cursor) {
        const auto& children = go.GetTransform().GetChildren();
        Node* old = children.empty() ? nullptr : Find(olds, go, cursor);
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
        size_t childCursor = 0;
        for (engine::Transform* child : children) {
            Node synced = Sync(child->GetGameObject(), oldChildren, childCursor);
            node.count += synced.count;
            Keep(node.children, std::move(synced));
        }
        return node;
    }

    // Kept siblings mostly keep their order, one or two coming or going between: the next places
    // are asked first.
    static Node* Find(std::vector<Node>& olds, const engine::GameObject& go, size_t& cursor) {
        for (size_t guess = cursor; guess < olds.size() && guess < cursor + 3; ++guess) {
            if (olds[guess].go == &go) {
                cursor = guess + 1;
                return &olds[guess];
            }
        }
        for (size_t i = 0; i < olds.size(); ++i) {
            if (olds[i].go == &go) {
                cursor = i + 1;
                return &olds[i];
            }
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
