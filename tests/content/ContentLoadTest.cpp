// Every scene and prefab loads without an error line, and the record files read cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/data/ResourcesConfig.h"
#include "tests/content/ContentLint.h"

namespace polypod::lint {
namespace {

TEST_F(ContentLint, EverySceneAndPrefabLoadsWithoutErrors) {
    const std::vector<ContentFile> files = LoadAll();
    int scenes = 0;
    for (const ContentFile& f : files) {
        scenes += f.scene ? 1 : 0;
        // Failures here are non-fatal, so one run names every broken file. A file with no roots is
        // reported even when its load logged nothing, and one that logged errors is reported once
        // per error line.
        if (f.roots.empty())
            ADD_FAILURE() << f.file << ": does not load";
        for (const std::string& e : f.errors)
            ADD_FAILURE() << f.file << ": " << e;
    }
    // A wrong content root would pass an empty lint.
    EXPECT_GE(scenes, 1) << "no scenes under " << engine::Application::GetContentPath();
    // The scene count covers Scenes/ alone; this prefab, looked up by its load name, does the same
    // for Resources/.
    EXPECT_NE(FindResource(files, "Avatar/Player"), nullptr);
}

TEST_F(ContentLint, RecordFilesReadCleanly) {
    game::ResourcesConfig config;
    EXPECT_TRUE(game::ResourcesConfig::Load(config)) << "Resources/Config/ResourcesConfig.json";

    const std::string file = engine::Application::GetContentPath() + "/Resources/Materials.json";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    // The capture is emptied right before Parse so that the loop below sees what Parse logged, not
    // lines left by the config load above. Entries of a level other than Error do not fail the
    // test.
    engine::Log::ClearCaptured();
    const std::vector<engine::Material> materials = engine::MaterialLibrary::Parse(text.str(), file);
    EXPECT_FALSE(materials.empty()) << file;
    for (const engine::LogEntry& e : engine::Log::GetCaptured()) {
        if (e.level == engine::LogLevel::Error)
            ADD_FAILURE() << "Resources/Materials.json: " << e.text;
    }
}

}  // namespace
}  // namespace polypod::lint
