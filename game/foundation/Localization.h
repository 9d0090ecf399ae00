// Localization: the player-facing texts of one language at a time, from the string table
// "Strings/<code>.json" under the content root (an object of id → text). The language follows the
// player's saved choice, else the system's preferred locale. Texts may hold "{0}", "{1}" … for
// arguments. A missing id logs one error and shows the id itself, never a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Localization {
public:
    /// The languages that have a table, the authored one first.
    static const std::vector<std::string>& GetLanguages();
    /// Our language for a list of locales in order of preference ("en-US", "zh_CN"); the authored
    /// language when the list is empty, English when it names none of ours.
    static std::string PickLanguage(const std::vector<std::string>& preferredLocales);
    /// Uses the saved choice, or the system's preferred locale when it is empty or unknown.
    static void UseSaved(const std::string& savedLanguage);
    /// Loads the table of language; false (logged, the current table kept) when it cannot.
    static bool SetLanguage(const std::string& language);
    /// The current language (loads the system's choice on first use).
    static const std::string& GetLanguage();

    /// The text of id in the current language.
    static std::string Get(std::string_view id);
    /// The text of id with "{n}" replaced by args[n].
    static std::string Format(std::string_view id, const std::vector<std::string>& args);
    /// Grows by one with every change of language, so texts can tell when to redraw.
    static uint64_t GetRevision();

    static void ResetForTests();
};

}  // namespace game
