/*
 * Turns JSON text into named materials and serves them from one library shared by the whole
 * program. Get, Has and Add first make sure the content files are loaded; LoadFromText marks the
 * library loaded, so its text stands in for those files until Reload. Changes to the contents
 * raise a version number, which tells holders of a resolved material to look it up again.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Library {
    std::map<std::string, Material> materials;
    // Unknown names already logged; cleared with the materials, so a name still missing after a
    // reload is logged again.
    std::set<std::string> warned;
    bool loaded = false;
    int version = 0;
};

// A local static is built on the first call, so the library exists whenever it is first asked for.
Library& Lib() {
    static Library lib;
    return lib;
}

using json = nlohmann::json;

bool ReadColor(const json& value, Color& out) {
    if (value.is_string())
        return ParseHtmlColor(value.get<std::string>().c_str(), out);
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour. Values gather here first,
        // leaving out unchanged if an element is not a number.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number())
                return false;
            c[i] = value[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

bool ReadVector2(const json& value, Vector2& out) {
    // One number sets both axes: 2 gives (2, 2).
    if (value.is_number()) {
        out = Vector2(value.get<float>());
        return true;
    }
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

// Fills one material; on failure names the offending key.
bool ReadMaterial(const json& entry, Material& m, std::string& badKey) {
    if (!entry.is_object()) {
        badKey = "(entry is not an object)";
        return false;
    }
    static const std::set<std::string> patterns = {"", "arrows", "checker", "stripes", "fade"};
    for (const auto& [key, value] : entry.items()) {
        // Below, the type check comes before the assignment because get throws on a mismatched
        // type; the comma then yields true. Keys are case-sensitive, and an unknown one fails the
        // whole material, so a misspelling gets reported.
        bool ok = true;
        if (key == "Color")
            ok = ReadColor(value, m.color);
        else if (key == "PatternColor")
            ok = ReadColor(value, m.patternColor);
        else if (key == "Emission")
            ok = ReadColor(value, m.emission);
        else if (key == "Texture")
            ok = value.is_string() && (m.texture = value.get<std::string>(), true);
        else if (key == "Pattern")
            ok = value.is_string() && patterns.count(m.pattern = value.get<std::string>()) > 0;
        else if (key == "TextureScale")
            ok = ReadVector2(value, m.textureScale);
        else if (key == "TextureOffset")
            ok = ReadVector2(value, m.textureOffset);
        else if (key == "Transparent")
            ok = value.is_boolean() && (m.transparent = value.get<bool>(), true);
        else if (key == "Unlit")
            ok = value.is_boolean() && (m.unlit = value.get<bool>(), true);
        else if (key == "DoubleSided")
            ok = value.is_boolean() && (m.doubleSided = value.get<bool>(), true);
        else if (key == "Specular")
            ok = value.is_number() && (m.specular = value.get<float>(), true);
        else
            ok = false;
        if (!ok) {
            badKey = key;
            return false;
        }
    }
    // The file cannot name a path outside the textures folder.
    if (m.texture.find("..") != std::string::npos || (!m.texture.empty() && m.texture[0] == '/')) {
        badKey = "Texture";
        return false;
    }
    return true;
}

void LoadFile(Library& lib, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Materials: cannot read " + path);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An entry with a name already present replaces it, so the file loaded last wins.
    for (Material& m : MaterialLibrary::Parse(text.str(), path))
        lib.materials[m.name] = m;
}

// Materials.json, then the libraries in Resources/Materials/ by file name, so content can add
// a library of its own without touching the shared file.
void EnsureLoaded() {
    Library& lib = Lib();
    if (lib.loaded)
        return;
    // Set before reading, so a missing file is reported once and not retried on every lookup.
    lib.loaded = true;
    const std::string resources = Application::GetContentPath() + "/Resources";
    LoadFile(lib, resources + "/Materials.json");
    std::error_code ec;
    std::vector<std::string> extra;
    // With an error code passed, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(resources + "/Materials", ec)) {
        if (entry.path().extension() == ".json")
            extra.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting fixes which file wins when two define the same name.
    std::sort(extra.begin(), extra.end());
    for (const std::string& path : extra)
        LoadFile(lib, path);
    ++lib.version;
}

}  // namespace

std::vector<Material> MaterialLibrary::Parse(const std::string& text, const std::string& source) {
    std::vector<Material> out;
    // The false turns exceptions off: broken text comes back as a discarded value, tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Materials: " + source + " is not a JSON object of materials");
        return out;
    }
    for (const auto& [name, entry] : doc.items()) {
        Material m;
        m.name = name;
        std::string badKey;
        if (!ReadMaterial(entry, m, badKey)) {
            Log::Error("Materials: " + source + ": material \"" + name + "\" has a bad value for " + badKey +
                       "; skipped");
            continue;
        }
        out.push_back(std::move(m));
    }
    return out;
}

const Material& MaterialLibrary::Get(const std::string& name) {
    EnsureLoaded();
    Library& lib = Lib();
    auto it = lib.materials.find(name);
    if (it != lib.materials.end())
        return it->second;
    static const Material fallback;
    // insert reports true only the first time, so a name looked up every frame logs once. An empty
    // name gets the fallback silently.
    if (!name.empty() && lib.warned.insert(name).second)
        Log::Error("Materials: no material named \"" + name + "\"");
    return fallback;
}

bool MaterialLibrary::Has(const std::string& name) {
    EnsureLoaded();
    return Lib().materials.count(name) > 0;
}

void MaterialLibrary::LoadFromText(const std::string& text, const std::string& source) {
    Library& lib = Lib();
    // Keeps a later Get from loading the content files over this text.
    lib.loaded = true;
    lib.materials.clear();
    lib.warned.clear();
    for (Material& m : Parse(text, source))
        lib.materials[m.name] = m;
    ++lib.version;
}

void MaterialLibrary::Add(const Material& material) {
    EnsureLoaded();
    // Replacing an existing entry assigns into the same map node, so references from Get stay
    // valid and see the new values.
    Lib().materials[material.name] = material;
    ++Lib().version;
}

void MaterialLibrary::Reload() {
    Library& lib = Lib();
    // Lets EnsureLoaded run in full again; a successful pass through it raises the version a
    // second time.
    lib.loaded = false;
    lib.materials.clear();
    lib.warned.clear();
    ++lib.version;  // what renderers resolved is gone even if the file cannot be read again
    EnsureLoaded();
}

int MaterialLibrary::GetVersion() {
    // Does not trigger loading, so the number can change during the first Get; a caller caching it
    // should read it after that call.
    return Lib().version;
}

}  // namespace engine
