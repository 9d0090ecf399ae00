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
    /// file names the source in error messages.
    explicit PrefabBuilder(std::string file) : m_File(std::move(file)) {}

    /// Builds one prefab node tree; throws ContentError.
    GameObject* BuildPrefab(const nlohmann::json& node);
    /// Builds every root of a scene; throws ContentError (roots built so far are in `roots`).
    void BuildScene(const nlohmann::json& scene, std::vector<GameObject*>& roots);

private:
    GameObject* BuildNode(const nlohmann::json& node, const std::string& key);
    void ApplyNode(GameObject& go, const nlohmann::json& node, const std::string& key, bool isOverride);
    void ApplyTransform(GameObject& go, const nlohmann::json& transform, const std::string& key);
    void ApplyComponents(GameObject& go, const nlohmann::json& components, const std::string& key);
    /// Resolves the reference fields against the root (a prefab) or the roots (a scene).
    void ResolveFixups(const std::vector<GameObject*>& roots, bool sceneRoots);

    std::string m_File;
    std::vector<RefFixup> m_Fixups;
};

}  // namespace engine
