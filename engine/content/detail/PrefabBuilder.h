// Internal: builds object trees from prefab and scene JSON, resolving prefab references and
// object-reference fields.
#pragma once

#include <deque>
#include <functional>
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
    /// The same build a piece at a time: BeginScene, then StepScene until it returns true. Each
    /// call builds nodes until outOfTime() (asked before every node but the first) says stop, so
    /// the objects are made in the order, and with the fields, of one BuildScene. Throws
    /// ContentError; what was built so far is then in `roots` (nodes half built are freed).
    void BeginScene(const nlohmann::json& scene);
    bool StepScene(std::vector<GameObject*>& roots, const std::function<bool()>& outOfTime);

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

    /// A scene node under way: its object, and the key and child its build has reached.
    struct OpenNode {
        const nlohmann::json* node;
        NodeKey key;
        GameObject* go;
        nlohmann::json::const_iterator at;
        size_t child;
        bool isOverride;  // made from a prefab
    };

    GameObject* BuildNode(const nlohmann::json& node, const NodeKey& key);
    /// The node's object, made from its prefab or empty; its keys are applied after.
    GameObject* MakeNodeObject(const nlohmann::json& node, const NodeKey& key);
    void ApplyNode(GameObject& go, const nlohmann::json& node, const NodeKey& key, bool isOverride);
    /// Every key of a node but "children".
    void ApplyKey(GameObject& go, const std::string& k, const nlohmann::json& v, const NodeKey& key,
                  bool isOverride);
    void CheckChildren(const nlohmann::json& children, const NodeKey& key);
    /// True when the node's prefab is not loaded yet.
    static bool LoadsTemplate(const nlohmann::json& node);
    /// Frees the scene nodes under way (after an error).
    void DropOpenNodes();
    void ApplyTransform(GameObject& go, const nlohmann::json& transform, const NodeKey& key);
    void ApplyComponents(GameObject& go, const nlohmann::json& components, const NodeKey& key);
    /// "overrides": {"Child/Grandchild": {node keys}} changes the prefab's own children.
    void ApplyChildOverrides(GameObject& go, const nlohmann::json& overrides, const NodeKey& key);
    /// Resolves the reference fields against the root (a prefab) or the roots (a scene).
    void ResolveFixups(const std::vector<GameObject*>& roots, bool sceneRoots);

    std::string m_File;
    std::vector<RefFixup> m_Fixups;
    // The scene being built a piece at a time; a deque, as each node's key points at its parent's.
    const nlohmann::json* m_SceneRoots = nullptr;
    size_t m_NextRoot = 0;
    std::deque<OpenNode> m_Open;
};

}  // namespace engine
