/*
 * Turns the system's locale variables into language tags. ReadSystemLocales reads the environment,
 * ParseSystemLocales walks both values in order, and AddLocale converts each entry or drops it.
 */
#include "engine/app/SystemLocale.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Application.h"

namespace engine {

namespace {

// "ll_CC.encoding@modifier" as "ll-CC"; what SDL's desktop build reports, read here without
// opening SDL (a headless run has no other use for it).
void AddLocale(std::string_view entry, std::vector<std::string>& out) {
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (entry.empty() || entry == "C")
        return;
    const size_t first = entry.find('_');
    std::string locale(entry.substr(0, first));
    if (locale.empty())
        return;
    if (first != std::string_view::npos) {
        // The country follows the last underscore, so a part in the middle drops out: "zh_Hant_TW"
        // gives "zh-TW".
        const std::string_view country = entry.substr(entry.rfind('_') + 1);
        if (!country.empty())
            locale.append("-").append(country);
    }
    out.push_back(std::move(locale));
}

}  // namespace

std::vector<std::string> ParseSystemLocales(const char* lang, const char* language) {
    std::vector<std::string> locales;
    if (lang != nullptr)
        AddLocale(lang, locales);
    for (std::string_view list = language != nullptr ? language : ""; !list.empty();) {
        const size_t colon = list.find(':');
        AddLocale(list.substr(0, colon), locales);
        // After the last entry the list must become empty to end the loop: npos + 1 wraps to 0, so
        // substr would return the same list forever.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return locales;
}

void ReadSystemLocales() {
    Application::SetPreferredLocales(ParseSystemLocales(std::getenv("LANG"), std::getenv("LANGUAGE")));
}

}  // namespace engine
