// The project file of the content root (content/Project.json): which scene boots the game.
#pragma once

#include <string>

namespace engine {

class ProjectSettings {
public:
    static constexpr const char* kDefaultBootScene = "Boot";

    /// Reads <contentRoot>/Project.json. A missing or broken file, or one without a "BootScene"
    /// string, logs an error and gives the defaults.
    static ProjectSettings Load(const std::string& contentRoot);

    const std::string& GetBootScene() const { return m_BootScene; }

private:
    std::string m_BootScene = kDefaultBootScene;
};

}  // namespace engine
