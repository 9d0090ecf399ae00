// Internal: the loaded templates by resource path, with the guard against prefabs that include
// themselves.
#pragma once

#include <string>

namespace engine {

class GameObject;

class TemplateCache {
public:
    /// The template, loading it on first use; nullptr with the reason in whyNot (not logged).
    static GameObject* Get(const std::string& path, std::string* whyNot);
    static void Clear();
};

}  // namespace engine
