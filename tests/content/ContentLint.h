// The content lint's fixture: the binary's component types, and every shipped scene and prefab
// loaded once per test, each with the log errors its load produced.
#pragma once

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace engine {
class GameObject;
}

namespace polypod::lint {

struct ContentFile {
    /// Relative to the content root ("Resources/Map/L1.json", "Scenes/Boot.json").
    std::string file;
    /// The name code loads it by: "Map/L1" for a resource, "Boot" for a scene.
    std::string name;
    bool scene = false;
    /// The built objects (templates; one for a prefab, the roots of a scene); empty when broken.
    std::vector<engine::GameObject*> roots;
    /// The error lines the load logged.
    std::vector<std::string> errors;
};

/// Resource files that are records read by their own readers, not object trees.
bool IsRecordFile(const std::string& resourceRelative);

/// Where an object sits in its file: "Player/HeadObj/Head" (a scene's first segment is its root).
std::string PathOf(const engine::GameObject& object);

/// Every object of the tree, inactive ones included, parents before children.
std::vector<engine::GameObject*> Walk(engine::GameObject& root);

class ContentLint : public engine::testing::EngineTest {
protected:
    void SetUp() override;

    /// Loads every scene under Scenes/ and every prefab under Resources/, sorted by file.
    std::vector<ContentFile> LoadAll();
    /// The file that loaded the resource, or nullptr.
    static const ContentFile* FindResource(const std::vector<ContentFile>& files, const std::string& name);
};

}  // namespace polypod::lint
