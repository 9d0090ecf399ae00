// Internal: builds object trees from prefab and scene JSON, resolving prefab references and
// object-reference fields.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/detail/JsonFieldReader.h"

namespace engine {

class GameObject;

class PrefabBuilder {
public:
    /// Nodes nested deeper than this (counting the prefabs they include) are a content error,
    /// long before the builder's recursion could exhaust the stack.
    static constexpr int kMaxDepth = 256;

    /// file names the source in error messages.
    explicit PrefabBuilder(std::string file) : m_File(std::move(file)) {}

    /// Builds one prefab node tree; throws ContentError.
    GameObject* BuildPrefab(const nlohmann::json& node);
    /// Builds every root of a scene; throws ContentError (roots built so far are in `roots`).
    void BuildScene(const nlohmann::json& scene, std::vector<GameObject*>& roots);

private:
    /// Where a node sits ("roots[0].children[2]"), as a chain on the stack: spelt out only when an
    /// error is reported, so a deep file costs no text per level.
    struct NodeKey {
        const NodeKey* parent = nullptr;
        const char* list = nullptr;  // null for a prefab's root
        size_t index = 0;
        const std::string* path = nullptr;  // an override's child path, in place of the index
        std::string Text() const;
        std::string At(const std::string& field) const;
    };

    GameObject* BuildNode(const nlohmann::json& node, const NodeKey& key);
    void ApplyNode(GameObject& go, const nlohmann::json& node, const NodeKey& key, bool isOverride);
    void ApplyTransform(GameObject& go, const nlohmann::json& transform, const NodeKey& key);
    void ApplyComponents(GameObject& go, const nlohmann::json& components, const NodeKey& key);
    /// "overrides": {"Child/Grandchild": {node keys}} changes the prefab's own children.
    void ApplyChildOverrides(GameObject& go, const nlohmann::json& overrides, const NodeKey& key);
    /// Resolves the reference fields against the root (a prefab) or the roots (a scene).
    void ResolveFixups(const std::vector<GameObject*>& roots, bool sceneRoots);

    std::string m_File;
    std::vector<RefFixup> m_Fixups;
};

}  // namespace engine
