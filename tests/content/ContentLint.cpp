/*
 * Loads the shipped JSON content into live objects and pairs each file with the errors logged
 * while it loaded, so tests can examine both. SetUp registers the modules before a test loads
 * anything. LoadAll builds the scenes first, then loads the templates under Resources, leaving out
 * the files IsRecordFile names. The engine's captured log is the shared state: it is emptied
 * before the first file and after each one, so an error is charged to the file that caused it.
 */
#include "tests/content/ContentLint.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/modules/Modules.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace fs = std::filesystem;

namespace polypod::lint {

namespace {

// The content root of the build links to the repository's folders, so links are followed.
std::vector<std::string> JsonFilesUnder(const fs::path& dir) {
    std::vector<std::string> out;
    if (!fs::exists(dir))
        return out;
    for (const auto& entry :
         fs::recursive_directory_iterator(dir, fs::directory_options::follow_directory_symlink)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(fs::relative(entry.path(), dir).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes failures come out in the same order on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string WithoutExtension(const std::string& file) {
    return file.substr(0, file.size() - std::string(".json").size());
}

std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors;
    for (const engine::LogEntry& e : engine::Log::GetCaptured()) {
        if (e.level == engine::LogLevel::Error)
            errors.push_back(e.text);
    }
    engine::Log::ClearCaptured();
    return errors;
}

}  // namespace

bool IsRecordFile(const std::string& resourceRelative) {
    static const std::set<std::string> kRecords = {
        "Config/ResourcesConfig.json",  // game::ResourcesConfig
        "Materials.json",               // engine::MaterialLibrary
        "Worlds/Looks.json",            // game::WorldLook
    };
    // Further material libraries beside Materials.json.
    return kRecords.count(resourceRelative) != 0 || resourceRelative.rfind("Materials/", 0) == 0;
}

std::string PathOf(const engine::GameObject& object) {
    // Built from the object upwards by prepending each parent, so the result reads from the root,
    // as in "WinPanel/Root/Get".
    std::string path = object.GetName();
    for (const engine::Transform* t = object.GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        path = t->GetGameObject().GetName() + "/" + path;
    return path;
}

std::vector<engine::GameObject*> Walk(engine::GameObject& root) {
    std::vector<engine::GameObject*> out{&root};
    // Breadth first, with out doubling as the queue. The loop goes by index and rereads size()
    // because push_back may move the vector's storage.
    for (size_t i = 0; i < out.size(); ++i) {
        for (engine::Transform* child : out[i]->GetTransform().GetChildren())
            out.push_back(&child->GetGameObject());
    }
    return out;
}

void ContentLint::SetUp() {
    EngineTest::SetUp();
    RegisterModules();
}

std::vector<ContentFile> ContentLint::LoadAll() {
    const fs::path root = engine::Application::GetContentPath();
    std::vector<ContentFile> files;
    TakeErrors();
    for (const std::string& rel : JsonFilesUnder(root / "Scenes")) {
        ContentFile f{"Scenes/" + rel, WithoutExtension(rel), true, {}, {}};
        engine::BuildScene(f.name, f.roots);
        f.errors = TakeErrors();
        files.push_back(std::move(f));
    }
    for (const std::string& rel : JsonFilesUnder(root / "Resources")) {
        if (IsRecordFile(rel))
            continue;
        ContentFile f{"Resources/" + rel, WithoutExtension(rel), false, {}, {}};
        // A template that fails to load still gets an entry, with no roots, so its errors are kept
        // and FindResource answers null for it.
        if (engine::GameObject* tpl = engine::Resources::Load(f.name))
            f.roots.push_back(tpl);
        f.errors = TakeErrors();
        files.push_back(std::move(f));
    }
    return files;
}

const ContentFile* ContentLint::FindResource(const std::vector<ContentFile>& files, const std::string& name) {
    for (const ContentFile& f : files) {
        // Scenes are passed over, since a scene and a template can share a name.
        if (!f.scene && f.name == name)
            return f.roots.empty() ? nullptr : &f;
    }
    return nullptr;
}

}  // namespace polypod::lint
