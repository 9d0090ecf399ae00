#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/SystemLocale.h"

namespace engine {
namespace {

// What SDL's desktop build reports for the same variables (checked against it when the reading
// moved here), so the language a player gets does not change.
TEST(SystemLocale, ReadsLangThenTheLanguageList) {
    struct Case {
        const char* lang;
        const char* language;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", nullptr, {"zh-CN"}},
        {"en_US.UTF-8", "fr_FR:de", {"en-US", "fr-FR", "de"}},
        {"en_US.UTF-8", "zh_CN:en_GB:en", {"en-US", "zh-CN", "en-GB", "en"}},
        {"de_DE@euro", nullptr, {"de-DE"}},
        {"en_US.UTF-8@x", "de_AT.UTF-8", {"en-US", "de-AT"}},
        {"pt_BR.UTF-8", "", {"pt-BR"}},
        {"", "it", {"it"}},
        {nullptr, "de_AT@euro:C.UTF-8", {"de-AT"}},
        {"C", "C:fr", {"fr"}},
        {"C.UTF-8", nullptr, {}},
        {nullptr, nullptr, {}},
        {"en", ":fr:", {"en", "fr"}},
        {"en-US", nullptr, {"en-US"}},
        {"en_", nullptr, {"en"}},
        {"zh_Hans_CN", nullptr, {"zh-CN"}},
        {"en_US", "en_US:fr", {"en-US", "en-US", "fr"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSystemLocales(c.lang, c.language), c.expected)
            << "LANG=" << (c.lang ? c.lang : "(unset)")
            << " LANGUAGE=" << (c.language ? c.language : "(unset)");
    }
}

}  // namespace
}  // namespace engine
