/*
 * Prepares and clears the process-wide state that a boot test runs on, and builds the content
 * folder it boots from. SetUp registers components and installs the real services, but only picks
 * the folder's path. A test then calls MakeContent, optionally writes a save, calls StartBoot and
 * steps frames until the scene it expects is active. The remaining helpers read the save file and
 * the captured log to show what the boot did.
 */
#include "tests/game/boot/BootFixture.h"

#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiComponents.h"
#include "game/boot/BootComponents.h"
#include "game/boot/OfflineControl.h"
#include "game/boot/ShippedServices.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/GameServices.h"
#include "game/platform/PlatformComponents.h"
#include "game/ui/EffectsComponents.h"
#include "game/ui/GameUiComponents.h"

namespace fs = std::filesystem;

namespace game::testing {

void BootFixture::SetUp() {
    EngineTest::SetUp();
    engine::InstallContent();
    engine::Input::Install();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    RegisterFoundationComponents();
    RegisterPlatformComponents();
    RegisterGameUiComponents();
    RegisterEffectsComponents();
    RegisterBootComponents();
    InstallShippedServices();
    DataContral::ResetForTests();
    EvtDispatcher::ResetForTests();
    OfflineControl::ClockForTests = {};
    // A sibling of the data folder, so a data folder named "run" gives "run-content". Saves and
    // content stay apart, and nothing is created until MakeContent.
    m_Content = DataDir().parent_path() / (DataDir().filename().string() + "-content");
}

void BootFixture::TearDown() {
    // Comes before the resets below, so whatever the engine shuts down still finds the game's
    // services and records in place.
    engine::Engine::Reset();
    GameServices::ResetForTests();
    DataContral::ResetForTests();
    EvtDispatcher::ResetForTests();
    // A test's clock may capture its own locals by reference, so it must not reach the next test.
    OfflineControl::ClockForTests = {};
    engine::Resources::UnloadAll();
    std::error_code ec;
    // Removes the links themselves and not the build's content behind them. The error_code
    // overload keeps a failed removal from throwing.
    fs::remove_all(m_Content, ec);
    EngineTest::TearDown();
}

void BootFixture::MakeContent(Tables tables) {
    const fs::path real = ContentDir();
    // Starts from an empty tree, since creating a link over an existing name would fail.
    fs::remove_all(m_Content);
    fs::create_directories(m_Content / "Scenes");
    fs::create_directories(m_Content / "StreamingAssets");
    // Links each entry of the real content except the two folders whose files differ here. The
    // targets are made canonical because a relative target would be resolved from the link's own
    // folder.
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        if (name != "Scenes" && name != "StreamingAssets")
            fs::create_directory_symlink(fs::canonical(entry.path()), m_Content / name);
    }
    for (const char* scene : {"Boot.json", "LoadScene.json"})
        fs::create_symlink(fs::canonical(real / "Scenes" / scene), m_Content / "Scenes" / scene);
    for (const char* n : {"1", "2", "3", "4", "5"}) {
        std::ofstream(m_Content / "Scenes" / (std::string("S") + n + ".json"))
            << R"({"roots": [{"name": "InS)" << n << R"("}]})";
    }
    const fs::path bin = m_Content / "StreamingAssets" / "GameConfigurations.bin";
    // Tables::Missing matches neither branch, so no tables file exists.
    if (tables == Tables::Shipped)
        fs::copy_file(real / "StreamingAssets" / "GameConfigurations.bin", bin);
    else if (tables == Tables::Garbage) {
        static const char garbage[] = "\xff\xff\xff\xff not a table file \x07\x01";
        // Binary mode writes the bytes unchanged, and the - 1 leaves out the literal's closing
        // null.
        std::ofstream(bin, std::ios::binary).write(garbage, sizeof garbage - 1);
    }
    engine::Application::SetContentPath(m_Content.string());
    // Drops resources loaded earlier, so later loads come from the new root.
    engine::Resources::UnloadAll();
}

void BootFixture::StartBoot() {
    engine::SceneManager::LoadScene("Boot");
}

bool BootFixture::RunUntilScene(const std::string& name, float seconds) {
    return FramesUntil([&] { return engine::SceneManager::GetActiveSceneName() == name; }, seconds);
}

bool BootFixture::SaveFileExists() const {
    return fs::exists(DataDir() / "save.db");
}

std::optional<std::string> BootFixture::Stored(const std::string& key) const {
    // Tested first, so an absent save file is never handed to Storage::Load.
    if (!SaveFileExists())
        return std::nullopt;
    return engine::Storage::Load(key);
}

// Matches any part of a line. Lines are kept in logging order, so two indexes taken from the same
// capture tell which message came first.
int BootFixture::LogIndex(const std::string& text) {
    const auto& lines = engine::Log::GetCaptured();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game::testing
