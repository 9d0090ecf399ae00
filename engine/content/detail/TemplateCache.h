// Internal: the loaded templates by resource path, with the guard against prefabs that include
// themselves.
#pragma once

#include <string>
#include <vector>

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

    /// While one is up, the path of every template loaded (nested ones too) is added to the list.
    class LoadWatch {
    public:
        explicit LoadWatch(std::vector<std::string>& loaded);
        ~LoadWatch();
        LoadWatch(const LoadWatch&) = delete;
        LoadWatch& operator=(const LoadWatch&) = delete;

    private:
        std::vector<std::string>* m_Outer;
    };
};

}  // namespace engine
