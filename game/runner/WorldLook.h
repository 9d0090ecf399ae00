// WorldLook: how one runner scene is dressed (sky, fog, sun, colour grading, pit walls and the
// props lining the track), read from content/Resources/Worlds/Looks.json by scene name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct WorldProp {
    std::string Prefab;     // resource path of the prop's prefab
    float Spacing = 10.0f;  // mean distance between two props on one side, world units
    float Near = 6.0f;      // the range of |x| the props stand in
    float Far = 10.0f;
    float Yaw = 360.0f;    // spread of the random turn about Y, degrees (0: all face down the track)
    float Jitter = 0.25f;  // spacing varies by this fraction either way
    float MinScale = 1.0f;
    float MaxScale = 1.0f;
    bool Landmark = false;  // stands along the whole ground, not only beside the track
};

struct WorldLook {
    std::string Place;
    engine::Color Sky{0.56f, 0.83f, 1.0f, 1.0f};
    float FogDensity = 0.0f;
    engine::Vector3 SunRotation{45.0f, 30.0f, 0.0f};  // Euler degrees
    engine::Color SunColor = engine::Color::White();
    float SunIntensity = 1.0f;
    engine::Color Ambient{0.5f, 0.5f, 0.55f, 1.0f};
    float Saturation = 1.0f;
    float Contrast = 1.0f;
    engine::Color Tint = engine::Color::White();
    engine::Color PitWall{0.5f, 0.4f, 0.3f, 1.0f};
    std::vector<WorldProp> Props;

    /// The look of the scene in a looks file's text; none when the text has no entry for the
    /// scene (error empty) or is broken (the reason in error).
    static std::optional<WorldLook> Parse(const std::string& text, const std::string& scene,
                                          std::string* error);
    /// The look of the scene from the content's looks file; none (logged) when it cannot be read.
    static std::optional<WorldLook> Load(const std::string& scene);
    /// Load without the log: when there is no look, error says why (empty when the file has no
    /// entry for the scene).
    static std::optional<WorldLook> LoadQuietly(const std::string& scene, std::string* error);
};

}  // namespace game
