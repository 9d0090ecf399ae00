/*
 * Turns one scene's entry in the looks JSON into a WorldLook, starting from the struct's defaults
 * so that an entry lists only what it changes. Load calls LoadQuietly, which reads the file and
 * hands its text to Parse. A single bad value or prop rejects the whole entry. Failures come back
 * as no look plus a reason, and an empty reason means the scene has no entry, which Load does not
 * log.
 */
#include "game/runner/WorldLook.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using json = nlohmann::json;

// Each reader leaves the value alone when the key is absent and fails on a value of the wrong kind.
template <class T>
bool Read(const json& o, const char* key, T& out) {
    auto it = o.find(key);
    if (it == o.end())
        return true;
    // The kind is checked first because get would throw on a mismatch. Whole numbers pass for a
    // float field; true and false do not.
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        ok = it->is_string();
    else
        ok = it->is_number();
    if (ok)
        out = it->get<T>();
    return ok;
}

bool Read(const json& o, const char* key, engine::Color& out) {
    auto it = o.find(key);
    if (it == o.end())
        return true;
    // Colours must be strings that ParseHtmlColor accepts; a list of numbers fails.
    return it->is_string() && engine::ParseHtmlColor(it->get<std::string>().c_str(), out);
}

bool ReadNumbers(const json& o, const char* key, float* out, size_t count) {
    auto it = o.find(key);
    if (it == o.end())
        return true;
    if (!it->is_array() || it->size() != count)
        return false;
    // Numbers ahead of a wrong one are already written when this fails, so callers pass a scratch
    // array and drop the result.
    for (size_t i = 0; i < count; ++i) {
        if (!(*it)[i].is_number())
            return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

bool ReadProp(const json& o, WorldProp& p) {
    // Filled with the defaults, so a prop without a Scale key keeps 1 to 1.
    float scale[2] = {p.MinScale, p.MaxScale};
    // The object test comes first because the readers look up keys. Prefab is the one key a prop
    // must have: its default is empty, and empty is refused.
    bool ok = o.is_object() && Read(o, "Prefab", p.Prefab) && !p.Prefab.empty() &&
              Read(o, "Spacing", p.Spacing) && Read(o, "Near", p.Near) && Read(o, "Far", p.Far) &&
              Read(o, "Yaw", p.Yaw) && Read(o, "Jitter", p.Jitter) && ReadNumbers(o, "Scale", scale, 2) &&
              Read(o, "Landmark", p.Landmark);
    p.MinScale = scale[0];
    p.MaxScale = scale[1];
    // A spacing near zero would fill the level with props; a far side nearer than the near one is a typo.
    return ok && p.Spacing >= 0.5f && p.Far >= p.Near && p.MaxScale >= p.MinScale && p.MinScale > 0.0f;
}

// A null error is allowed here, and then the reason is dropped.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
    return false;
}

}  // namespace

std::optional<WorldLook> WorldLook::Parse(const std::string& text, const std::string& scene,
                                          std::string* error) {
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    auto it = root.find(scene);
    if (it == root.end()) {
        Fail(error, "");  // a scene of its own look (a demo, a test scene)
        return std::nullopt;
    }
    if (!it->is_object()) {
        Fail(error, scene + ": not an object");
        return std::nullopt;
    }
    const json& o = *it;
    WorldLook look;
    float sun[3] = {look.SunRotation.x, look.SunRotation.y, look.SunRotation.z};
    if (!Read(o, "Place", look.Place) || !Read(o, "Sky", look.Sky) ||
        !Read(o, "FogDensity", look.FogDensity) || !ReadNumbers(o, "SunRotation", sun, 3) ||
        !Read(o, "SunColor", look.SunColor) || !Read(o, "SunIntensity", look.SunIntensity) ||
        !Read(o, "Ambient", look.Ambient) || !Read(o, "Saturation", look.Saturation) ||
        !Read(o, "Contrast", look.Contrast) || !Read(o, "Tint", look.Tint) ||
        !Read(o, "PitWall", look.PitWall)) {
        Fail(error, scene + ": a value of the wrong kind");
        return std::nullopt;
    }
    look.SunRotation = {sun[0], sun[1], sun[2]};
    // An entry without Props is valid and gives a look with an empty list.
    if (auto props = o.find("Props"); props != o.end()) {
        if (!props->is_array()) {
            Fail(error, scene + ": Props is not a list");
            return std::nullopt;
        }
        for (size_t i = 0; i < props->size(); ++i) {
            WorldProp p;
            if (!ReadProp((*props)[i], p)) {
                // The index counts from 0, so "prop 2" is the third in the list.
                Fail(error, scene + ": prop " + std::to_string(i) + " is broken");
                return std::nullopt;
            }
            look.Props.push_back(std::move(p));
        }
    }
    return look;
}

// error must not be null: it is written and read here without a test, unlike in Parse.
std::optional<WorldLook> WorldLook::LoadQuietly(const std::string& scene, std::string* error) {
    const std::string path = engine::Application::GetContentPath() + "/Resources/Worlds/Looks.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<WorldLook> look = Parse(text.str(), scene, error);
    // The path is added only to a real reason; prefixing an empty one would make Load log scenes
    // that simply have no entry.
    if (!look && !error->empty())
        *error = path + ": " + *error;
    return look;
}

std::optional<WorldLook> WorldLook::Load(const std::string& scene) {
    std::string error;
    std::optional<WorldLook> look = LoadQuietly(scene, &error);
    if (!look && !error.empty())
        engine::Log::Error("WorldLook: " + error + "; the scene keeps its own look");
    return look;
}

}  // namespace game
