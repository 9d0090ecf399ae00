// The string tables: which language a system's locales choose, ids and their arguments, and what
// a missing id or a missing table does.
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/Localization.h"
#include "game/foundation/LocalizedText.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

// The chosen language is static, so it's reset before and after each test; otherwise one test's
// language would decide what the next one reads.
class LocalizationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::ResetForTests();
    }
    void TearDown() override {
        Localization::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(LocalizationTest, TheSystemsFirstLocaleWeHaveChoosesTheLanguage) {
    // Only the language part counts, whatever the region or the separator: "zh_TW.UTF-8" is "zh".
    // An empty list and a list without a match differ: the first gives "zh", the second "en".
    struct Case {
        std::vector<std::string> locales;
        const char* expect;
    } cases[] = {
        {{}, "zh"},  // nothing reported: the authored language
        {{"zh-CN"}, "zh"},
        {{"zh_TW.UTF-8"}, "zh"},
        {{"en-GB"}, "en"},
        {{"fr-FR", "zh-CN"}, "zh"},  // the first one we have
        {{"fr-FR", "de"}, "en"},     // none of ours
    };
    // The message looks at the first locale only when there is one, as the first case has none.
    for (const Case& c : cases)
        EXPECT_EQ(Localization::PickLanguage(c.locales), c.expect) << (c.locales.empty() ? "" : c.locales[0]);
}

TEST_F(LocalizationTest, ASavedChoiceWinsOverTheSystemAndAnUnknownOneFallsBackToIt) {
    // The system says English, so a "zh" result can only come from the saved choice, and an "en"
    // result from the fallback.
    engine::Application::SetPreferredLocales({"en-US"});
    Localization::UseSaved("zh");
    EXPECT_EQ(Localization::GetLanguage(), "zh");
    EXPECT_EQ(Localization::Get("main.start"), "开始");
    Localization::UseSaved("klingon");
    EXPECT_EQ(Localization::GetLanguage(), "en");
    EXPECT_EQ(Localization::Get("main.start"), "Start");
    Localization::UseSaved("");
    EXPECT_EQ(Localization::GetLanguage(), "en");
    // The locales belong to Application and not to Localization, so they're put back here for the
    // tests that follow.
    engine::Application::SetPreferredLocales({});
}

TEST_F(LocalizationTest, EveryIdOfOneTableIsInTheOther) {
    // Collects a table's ids in file order by searching the text instead of parsing it. An id is
    // found only at the start of a line indented by exactly one space, so the tables must keep
    // that layout.
    auto ids = [](const std::string& language) {
        std::ifstream in(ContentDir() + "/Strings/" + language + ".json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> out;
        // The match is a line break, a space and a quote, so the id begins 3 characters on. With
        // the break at 1, "main.start" begins at 4 and its closing quote is at 14, giving a length
        // of 14 - 1 - 3 = 10.
        for (size_t at = text.find("\n \""); at != std::string::npos; at = text.find("\n \"", at + 1))
            out.push_back(text.substr(at + 3, text.find('"', at + 3) - at - 3));
        return out;
    };
    const auto zh = ids("zh"), en = ids("en");
    // A missing file or a changed layout would give two empty lists, which are equal; this stops
    // such a pass.
    ASSERT_GT(zh.size(), 20u);
    EXPECT_EQ(zh, en) << "the tables list the same ids in the same order";
}

TEST_F(LocalizationTest, ArgumentsFillTheirPlacesAndStrayBracesStay) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::Format("main.level", {"12"}), "Level 12");
    EXPECT_EQ(Localization::Format("offline.close", {"1.50K"}), "Get only $1.50K");
    EXPECT_EQ(Localization::Format("main.level", {}), "Level {0}") << "a missing argument leaves its place";
    ASSERT_TRUE(Localization::SetLanguage("zh"));
    EXPECT_EQ(Localization::Format("main.level", {"12"}), "关卡 12");
}

TEST_F(LocalizationTest, AMissingIdLogsOnceAndShowsTheId) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::Get("no.such.text"), "no.such.text");
    // The second lookup shows the id again but adds no error, which the count of 1 below confirms.
    EXPECT_EQ(Localization::Get("no.such.text"), "no.such.text");
    EXPECT_EQ(LogErrors(), 1);
    EXPECT_TRUE(LogHas("no.such.text"));
}

TEST_F(LocalizationTest, AMissingTableKeepsTheLanguageThatWorks) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    // A failed switch returns false, logs one error and leaves both the language and its loaded
    // texts as they were.
    EXPECT_FALSE(Localization::SetLanguage("xx"));
    EXPECT_EQ(LogErrors(), 1);
    EXPECT_EQ(Localization::GetLanguage(), "en");
    EXPECT_EQ(Localization::Get("main.start"), "Start");
}

TEST_F(LocalizationTest, WithoutAnyTableTheIdsShowAndEachIsLoggedOnce) {
    engine::Application::SetContentPath(DataDir().string());  // an install without its tables
    // Six lookups in all, so errors repeated on every call would show up in the count.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Localization::Get("main.start"), "main.start");
        EXPECT_EQ(Localization::Get("main.skin"), "main.skin");
    }
    EXPECT_EQ(LogErrors(), 3) << "the table once, then each id once";
    // The content path is shared by the whole process; later tests need the real folder back.
    engine::Application::SetContentPath(ContentDir());
}

TEST_F(LocalizationTest, LocalizedTextsRedrawWhenTheLanguageChanges) {
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    RegisterFoundationComponents();
    ASSERT_TRUE(Localization::SetLanguage("zh"));
    engine::GameObject* ui = engine::GameObject::Create("Label");
    auto* text = ui->AddComponent<engine::Text>();
    // Two ways to attach an id: Show does it in one call with arguments, while the banner below
    // sets Key itself.
    LocalizedText::Show(*ui, "main.level", {"3"});
    engine::GameObject* world = engine::GameObject::Create("Banner");
    auto* mesh = world->AddComponent<engine::TextMesh>();
    world->AddComponent<LocalizedText>()->Key = "finish.label";
    // Key is set after the component was added, so the text is drawn by hand here; the checks
    // below run before any frame has passed.
    world->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(text->GetText(), "关卡 3");
    EXPECT_EQ(mesh->GetText(), "终点");

    ASSERT_TRUE(Localization::SetLanguage("en"));
    // The texts follow a language change by the next frame, so one frame must pass before they're
    // read.
    Frames(1);
    EXPECT_EQ(text->GetText(), "Level 3") << "keeps its arguments";
    EXPECT_EQ(mesh->GetText(), "FINISH");

    // Replaces the id shown on this object. If the id were kept, the switch to "zh" would bring
    // the level text back over "1234".
    LocalizedText::ShowPlain(*ui, "1234");
    ASSERT_TRUE(Localization::SetLanguage("zh"));
    Frames(1);
    EXPECT_EQ(text->GetText(), "1234") << "a plain text is left alone";
}

}  // namespace
}  // namespace game
