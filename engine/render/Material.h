// Materials by name from content/Resources/Materials.json: colour, an image under
// content/Resources/Textures or a procedural pattern, texture scale, transparency, emission.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    /// Image file under content/Resources/Textures ("Track.png"), empty for none.
    std::string texture;
    /// "arrows", "checker", "stripes" or "fade" (white at V 0 falling off to the second colour;
    /// used when there is no image), empty for none.
    std::string pattern;
    /// The pattern's second colour (its first is white, tinted by color).
    Color patternColor{0.8f, 0.8f, 0.8f, 1};
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    /// Drawn after the opaque objects, back to front, blended by alpha.
    bool transparent = false;
    Color emission{0, 0, 0, 1};
    /// Ignores the light (colour and texture as they are).
    bool unlit = false;
    /// Strength of the highlight, 0 for matte.
    float specular = 0.2f;
    bool doubleSided = false;
};

class MaterialLibrary {
public:
    /// The named material; an unknown name logs once and yields a plain white material.
    /// Loads content/Resources/Materials.json on first use. Valid until the next Load/Reload.
    static const Material& Get(const std::string& name);
    static bool Has(const std::string& name);
    /// Parses a library ({"Name": {"Color": "#RRGGBB", ...}, ...}). Broken entries are logged
    /// with the source and key and skipped; the rest load. A file that is not JSON loads nothing.
    static std::vector<Material> Parse(const std::string& text, const std::string& source);
    /// Replaces the library with the parsed text.
    static void LoadFromText(const std::string& text, const std::string& source);
    /// Adds or replaces one material.
    static void Add(const Material& material);
    /// Reads the content file again.
    static void Reload();
    /// Bumped whenever the library changes, so the renderer refreshes what it derived.
    static int GetVersion();
};

}  // namespace engine
