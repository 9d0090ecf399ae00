/*
 * Turns a JSON text into a set of tuning lists and accepts it only as a whole. Load fetches the
 * text and hands it to Parse, which fills a local record through ReadList, checks lengths and
 * order, and moves the record to the caller as its last step. A failure comes back as false with a
 * reason text, which Load logs together with the path.
 */
#include "game/data/ResourcesConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr size_t kStages = 9;

// T decides which JSON kind is accepted: a whole number such as 3 passes for a float list, while
// 3.0 is refused for an int list. When an entry is refused, out still holds the ones before it, so
// callers pass a list they can throw away.
template <class T>
bool ReadList(const nlohmann::json& root, const char* key, std::vector<T>& out, std::string* error) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        if (error != nullptr)
            *error = std::string(key) + ": missing or not a list";
        return false;
    }
    out.clear();
    for (const nlohmann::json& e : *it) {
        bool ok = false;
        if constexpr (std::is_same_v<T, std::string>) {
            ok = e.is_string();
        } else if constexpr (std::is_integral_v<T>) {
            ok = e.is_number_integer();
        } else {
            ok = e.is_number();
        }
        if (!ok) {
            if (error != nullptr)
                *error = std::string(key) + ": an entry of the wrong kind";
            return false;
        }
        out.push_back(e.get<T>());
    }
    return true;
}

bool Fail(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
    return false;
}

}  // namespace

std::string ResourcesConfig::GetPath() {
    return engine::Application::GetContentPath() + "/Resources/Config/ResourcesConfig.json";
}

bool ResourcesConfig::Parse(const std::string& text, ResourcesConfig& out, std::string* error) {
    // The false switches exceptions off, so malformed text yields a discarded value that the next
    // test catches.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return Fail(error, "not a JSON object");

    // Filled apart from out, so that a failure in any later check leaves the caller's record as it
    // was.
    ResourcesConfig c;
    if (!ReadList(root, "EvolutionaryLVs", c.EvolutionaryLVs, error) ||
        !ReadList(root, "CamHs", c.CamHs, error) || !ReadList(root, "Skins", c.Skins, error) ||
        !ReadList(root, "TipHs", c.TipHs, error)) {
        return false;
    }
    // The head stage index min(a - 1, rank + 1) must stay within every per-stage list.
    if (c.EvolutionaryLVs.size() != kStages)
        return Fail(error, "EvolutionaryLVs: needs 9 entries");
    if (c.EvolutionaryLVs.front() > 0)
        return Fail(error, "EvolutionaryLVs: the first entry must be 0 or less");
    // The order is strict: 0, 10, 10 fails at i = 2 because 10 <= 10. Two equal thresholds could
    // not tell their stages apart.
    for (size_t i = 1; i < c.EvolutionaryLVs.size(); ++i) {
        if (c.EvolutionaryLVs[i] <= c.EvolutionaryLVs[i - 1])
            return Fail(error, "EvolutionaryLVs: must ascend");
    }
    if (c.CamHs.size() < 6)
        return Fail(error, "CamHs: needs at least 6 entries");
    if (c.Skins.size() != kStages)
        return Fail(error, "Skins: needs 9 entries");
    for (const std::string& s : c.Skins) {
        if (s.empty())
            return Fail(error, "Skins: an empty material name");
    }
    if (c.TipHs.size() != kStages)
        return Fail(error, "TipHs: needs 9 entries");
    out = std::move(c);
    return true;
}

bool ResourcesConfig::Load(ResourcesConfig& out) {
    std::string path = GetPath();
    std::string text;
    std::string error;
    if (!engine::Application::ReadFile(path, text, error)) {
        engine::Log::Error("ResourcesConfig: cannot read " + error);
        return false;
    }
    if (!Parse(text, out, &error)) {
        engine::Log::Error("ResourcesConfig: " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace game
