/*
 * Keeps one built template per resource path and builds it from JSON on first use. Resources is
 * the face for callers and TemplateCache does the work: Get checks the name, the cache and the
 * disk in that order, then Build takes the prefetched JSON or parses the file and hands it to
 * PrefabBuilder. Content failures travel back as a null pointer and a message rather than an
 * exception. The cache state is one static object without a lock, so these calls belong on one
 * thread.
 */
#include "engine/content/Resources.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Content.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/content/detail/ContentError.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/content/detail/PrefabBuilder.h"
#include "engine/content/detail/TemplateCache.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace engine {

namespace {

struct CacheState {
    std::map<std::string, GameObject*> templates;
    std::set<std::string> loading;
    std::vector<std::string>* watch = nullptr;  // LoadWatch's list
};

CacheState& State() {
    static CacheState state;
    return state;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::string text;
    std::string why;
    if (!Application::ReadFile(file, text, why))
        return std::nullopt;
    return text;
}

std::string ResourceFile(const std::string& path, const std::string& extension) {
    return detail::ResourceFile(Application::GetContentPath(), path, extension);
}

/// Builds a prefab file; nullptr with the message (file and key) in why.
GameObject* Build(const std::string& file, std::string& why) {
    nlohmann::json node;
    // The prefetched JSON can be used once: a later build of the same file, after Unload for
    // example, parses it again unless it was requested anew.
    if (std::optional<nlohmann::json> parsed = ContentPrefetch::Take(file)) {
        node = std::move(*parsed);
    } else {
        std::optional<std::string> text = ReadFile(file);
        if (!text) {
            why = "Content: " + file + ": cannot read the file";
            return nullptr;
        }
        try {
            node = nlohmann::json::parse(*text, nullptr, true, true);
        } catch (const nlohmann::json::parse_error& e) {
            why = "Content: " + file + ": does not parse: " + e.what();
            return nullptr;
        }
    }
    try {
        return PrefabBuilder(file).BuildPrefab(node);
    } catch (const ContentError& e) {
        why = "Content: " + file + ": " + (e.GetKey().empty() ? "" : e.GetKey() + ": ") + e.what();
        return nullptr;
    }
}

}  // namespace

bool Resources::IsValidName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        // Splits at each slash, so a leading, trailing or doubled one gives an empty part:
        // "Map/L1" passes, "/Map", "Map/" and "Map//L1" do not.
        std::string_view part(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

static std::string InvalidNameMessage(const std::string& name) {
    return "'" + name + "' is not a resource name (relative to the content root, without '..')";
}

GameObject* TemplateCache::Get(const std::string& path, std::string* whyNot) {
    CacheState& s = State();
    if (!Resources::IsValidName(path)) {
        if (whyNot)
            *whyNot = InvalidNameMessage(path);
        return nullptr;
    }
    auto it = s.templates.find(path);
    if (it != s.templates.end())
        return it->second;
    std::string file = ResourceFile(path, ".json");
    if (!std::filesystem::exists(file)) {
        if (whyNot)
            *whyNot = "no resource at '" + path + "'";
        return nullptr;
    }
    if (s.loading.count(path) != 0) {
        if (whyNot)
            *whyNot = "prefab '" + path + "' includes itself";
        return nullptr;
    }
    // Marked only while Build runs. If A includes B and B includes A, the inner Get for A finds
    // the mark and fails instead of recursing without end. It is removed before the result is
    // tested, so a failed path can be tried again.
    s.loading.insert(path);
    std::string why;
    GameObject* tpl = Build(file, why);
    s.loading.erase(path);
    if (tpl == nullptr) {
        // The nested file's own error is the useful one; the caller adds where it was referenced.
        Log::Error(why);
        if (whyNot)
            *whyNot = "prefab '" + path + "' does not load";
        return nullptr;
    }
    s.templates[path] = tpl;
    // A template is recorded after the ones nested in it, since those finish inside Build; a path
    // served from the cache is not recorded.
    if (s.watch != nullptr)
        s.watch->push_back(path);
    return tpl;
}

// While an inner watch lives the outer list receives nothing, and the destructor puts it back, so
// watches must end in reverse order of their start. The list must outlive the watch.
TemplateCache::LoadWatch::LoadWatch(std::vector<std::string>& loaded) : m_Outer(State().watch) {
    State().watch = &loaded;
}

TemplateCache::LoadWatch::~LoadWatch() {
    State().watch = m_Outer;
}

GameObject* TemplateCache::Take(const std::string& path) {
    auto& templates = State().templates;
    auto it = templates.find(path);
    if (it == templates.end())
        return nullptr;
    GameObject* tpl = it->second;
    templates.erase(it);
    return tpl;
}

bool TemplateCache::Has(const std::string& path) {
    return State().templates.count(path) != 0;
}

// Only forgets the pointers; freeing the templates is up to the caller, as UnloadAll does first.
void TemplateCache::Clear() {
    State().templates.clear();
    State().loading.clear();
}

GameObject* Resources::Load(const std::string& path) {
    std::string why;
    GameObject* tpl = TemplateCache::Get(path, &why);
    // Get has already logged a failed build, so this adds only a missing file or a bad name. The
    // test reads the start of Get's message: rewording "no resource" there would silence the log
    // here.
    if (tpl == nullptr && (why.rfind("no resource", 0) == 0 || !IsValidName(path)))
        Log::Error("Resources.Load: " + why);
    return tpl;
}

std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& extension) {
    if (!IsValidName(path)) {
        Log::Error("Resources.LoadText: " + InvalidNameMessage(path));
        return std::nullopt;
    }
    return ReadFile(ResourceFile(path, extension));
}

void Resources::Unload(const std::string& path) {
    // A map template is thousands of objects: freed at once it would stall the frame.
    if (GameObject* tpl = TemplateCache::Take(path))
        DestroyOverFrames(tpl);
}

bool Resources::IsLoaded(const std::string& path) {
    return TemplateCache::Has(path);
}

void Resources::UnloadAll() {
    for (auto& [path, tpl] : State().templates)
        DestroyImmediate(tpl);
    TemplateCache::Clear();
}

// Goes round the cache: each successful call builds a new object that IsLoaded and UnloadAll know
// nothing of, so the caller must keep track of it.
GameObject* LoadPrefabFile(const std::string& file) {
    std::string why;
    GameObject* tpl = Build(file, why);
    if (tpl == nullptr)
        Log::Error(why);
    return tpl;
}

}  // namespace engine
