// The settings panel's language and palette rows in the shipped game: a switch redraws every open
// panel at once and is saved under "Settings", and the next start comes up with it.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/foundation/Palette.h"
#include "game/ui/DisplaySettings.h"
#include "game/ui/MainPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIRoot.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

// Both helpers look objects up by a path relative to the panel, as Transform::Find takes it, so
// renaming an object in a prefab shows up here as a failed lookup.
class LanguageTest : public ScenarioFixture {
protected:
    static std::string TextAt(engine::Component& panel, const char* path) {
        engine::Transform* t = panel.GetTransform().Find(path);
        auto* text = t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // ASSERT_NE returns from the function it stands in, which must therefore be void. A missing
    // path fails the test but leaves only Press, and the caller runs on.
    static void Press(engine::Component& panel, const char* path) {
        engine::Transform* t = panel.GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->GetGameObject().GetComponent<engine::Button>()->Press();
    }
};

TEST_F(LanguageTest, SwitchingRedrawsTheOpenPanelsAndIsSaved) {
    ASSERT_TRUE(BootToRunner());
    // The single press below is expected to lead from "zh" to "en", so the starting language has
    // to be certain first.
    ASSERT_EQ(Localization::GetLanguage(), "zh") << "no locale reported and nothing saved";
    MainPanel* main = UIRoot::Inst->Get<MainPanel>();
    auto* settings = dynamic_cast<SettingPanel*>(UIRoot::Inst->AddByName("SettingPanel"));
    ASSERT_NE(settings, nullptr);
    Frames(2);
    EXPECT_EQ(TextAt(*main, "Buttom/Start/Text"), "开始");
    EXPECT_EQ(TextAt(*settings, "Root/Language/Value/Text"), "中文");

    Press(*settings, "Root/Language/Value");
    Frames(1);
    EXPECT_EQ(Localization::GetLanguage(), "en");
    EXPECT_EQ(TextAt(*main, "Buttom/Start/Text"), "Start");
    EXPECT_EQ(TextAt(*main, "Level"), "Level 1") << "a text with an argument";
    EXPECT_EQ(TextAt(*settings, "Root/Header/Title"), "Settings");
    EXPECT_EQ(TextAt(*settings, "Root/Language/Value/Text"), "English");
    // at() throws on a missing key, so a record without "Language" fails the test as well.
    EXPECT_EQ(nlohmann::json::parse(Stored("Settings")).at("Language"), "en");

    Press(*settings, "Root/Palette/Switch");
    Frames(1);
    EXPECT_EQ(Palette::GetMode(), PaletteMode::BlueOrange);
    EXPECT_EQ(nlohmann::json::parse(Stored("Settings")).at("Palette"), 1);
    // Stored reads through engine::Storage, so this record is taken before Close.
    const std::string player = Stored("PlayerInfo");
    engine::Storage::Close();
    // The suffix makes a sibling directory, not one inside the data directory. Without options the
    // copy takes the files directly inside and skips subdirectories.
    std::filesystem::copy(engine::Application::GetPersistentDataPath(),
                          engine::Application::GetPersistentDataPath() + "-kept");
    EXPECT_EQ(player.find("Language"), std::string::npos) << "the progress record keeps its fields";

    // The next start, on the same save, reads the choices back.
    const std::string dataDir = engine::Application::GetPersistentDataPath();
    // The destructor also runs when the ASSERT_TRUE below returns early, so the kept copy is
    // removed on that path too.
    struct Cleanup {
        std::string dir;
        ~Cleanup() { std::filesystem::remove_all(dir + "-kept"); }
    } cleanup{dataDir};
    // The restart happens within one test body. The framework calls TearDown once more afterwards,
    // which pairs with the SetUp here.
    ScenarioFixture::TearDown();
    ScenarioFixture::SetUp();
    // The destination path is asked for again because SetUp may have set another one. The files
    // must be in place before BootToRunner, or the start would find no saved choices.
    std::filesystem::copy(
        dataDir + "-kept", engine::Application::GetPersistentDataPath(),
        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    ASSERT_TRUE(BootToRunner());
    EXPECT_EQ(Localization::GetLanguage(), "en");
    EXPECT_EQ(Palette::GetMode(), PaletteMode::BlueOrange);
    EXPECT_EQ(TextAt(*UIRoot::Inst->Get<MainPanel>(), "Buttom/Start/Text"), "Start");
}

}  // namespace
}  // namespace game::testing
