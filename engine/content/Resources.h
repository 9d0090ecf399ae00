// Templates by path under content/Resources ("Map/L1" is content/Resources/Map/L1.json).
#pragma once

#include <optional>
#include <string>

namespace engine {

class GameObject;

class Resources {
public:
    /// The template at the path, loaded once and kept (never awake); nullptr, logged, when it is
    /// missing or broken. Instantiate it to use it.
    static GameObject* Load(const std::string& path);
    /// The text of a resource file (path without extension, extension given), or nothing.
    static std::optional<std::string> LoadText(const std::string& path,
                                               const std::string& extension = ".json");
    /// Frees one loaded template (the next Load reads it again). Objects instantiated from it are
    /// copies and stay; nothing else may hold the template.
    static void Unload(const std::string& path);
    /// Whether the template at the path is loaded and kept.
    static bool IsLoaded(const std::string& path);
    /// Forgets every loaded template (they are freed).
    static void UnloadAll();
    /// Whether a resource or scene name from content can name a file: relative to the content
    /// root, "/"-separated, with no empty, "." or ".." part, no backslash and no NUL. Every load
    /// by name refuses (and logs) any other.
    static bool IsValidName(const std::string& name);
};

}  // namespace engine
