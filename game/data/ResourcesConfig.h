// The authored tuning record "Config/ResourcesConfig": evolution thresholds, camera and tip
// heights, and the skin materials by name.
#pragma once

#include <string>
#include <vector>

namespace game {

class ResourcesConfig {
public:
    /// Tentacle-count thresholds of the head stages; ascending, the first 0 or less.
    std::vector<int> EvolutionaryLVs;
    /// Camera heights by tentacles / 10; at least 6 entries (the finale reads entry 5).
    std::vector<int> CamHs;
    /// Skin material names by skin index.
    std::vector<std::string> Skins;
    /// Height of the world-space tip above the head, by head stage.
    std::vector<float> TipHs;

    /// The file of the record under the content root.
    static std::string GetPath();
    /// Parses and checks the record; on failure returns false with the reason (the field named)
    /// and leaves out untouched.
    static bool Parse(const std::string& text, ResourcesConfig& out, std::string* error);
    /// Reads GetPath(); logs an error naming the file on failure.
    static bool Load(ResourcesConfig& out);
};

}  // namespace game
