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
    /// Takes the template out of the cache and gives it to the caller; nullptr when not loaded.
    static GameObject* Take(const std::string& path);
    static bool Has(const std::string& path);
    static void Clear();
};

}  // namespace engine
