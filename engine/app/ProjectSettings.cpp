/*
 * Reads the boot scene's name from the project file. Load begins with the defaults and returns
 * them from each failure path, so the caller gets a non-empty scene name either way.
 */
#include "engine/app/ProjectSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

ProjectSettings ProjectSettings::Load(const std::string& contentRoot) {
    ProjectSettings settings;
    const std::string file = contentRoot + "/Project.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(file + ": cannot open the project file; booting '" + settings.m_BootScene + "'");
        return settings;
    }
    // The final false turns exceptions off: malformed JSON gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file + ": not a JSON object; booting '" + settings.m_BootScene + "'");
        return settings;
    }
    auto it = j.find("BootScene");
    // The order matters: the iterator must be valid before it is read, and get<std::string> throws
    // on another type.
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
        Log::Error(file + ": \"BootScene\" must name a scene; booting '" + settings.m_BootScene + "'");
        return settings;
    }
    settings.m_BootScene = it->get<std::string>();
    return settings;
}

}  // namespace engine
