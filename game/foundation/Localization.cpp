/*
 * Looks up texts by id in one language's table, kept in a single static State that is filled on
 * first use. Get and Format go through GetLanguage, which loads a language if none is set.
 * SetLanguage reads the new table aside and swaps it in only when the read succeeds. The revision
 * counter rises with each swap, so users of the texts can compare it with the one they last drew.
 */
#include "game/foundation/Localization.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace game {

namespace {

struct State {
    // Empty means no language has been chosen yet, which makes GetLanguage load one.
    std::string language;
    std::unordered_map<std::string, std::string> table;
    std::set<std::string, std::less<>> reported;  // missing ids already logged
    uint64_t revision = 0;
};
State& Current() {
    static State state;
    return state;
}

bool ReadTable(const std::string& language, std::unordered_map<std::string, std::string>& out) {
    const std::filesystem::path file =
        std::filesystem::path(engine::Application::GetContentPath()) / "Strings" / (language + ".json");
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("Localization: no string table " + file.string());
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so ends in the error below.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("Localization: " + file.string() + " is not an object of id to text");
        return false;
    }
    out.clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.value().is_string())
            out.emplace(it.key(), it.value().get<std::string>());
        else
            engine::Log::Error("Localization: " + file.string() + ": \"" + it.key() + "\" is not a text");
    }
    return true;
}

bool IsOurs(const std::string& language) {
    for (const std::string& l : Localization::GetLanguages()) {
        if (l == language)
            return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& Localization::GetLanguages() {
    static const std::vector<std::string> languages{"zh", "en"};
    return languages;
}

std::string Localization::PickLanguage(const std::vector<std::string>& preferredLocales) {
    if (preferredLocales.empty())
        return GetLanguages().front();
    for (const std::string& locale : preferredLocales) {
        // "zh_CN" and "en-US" are cut to "zh" and "en"; with no separator find_first_of gives npos
        // and the whole locale is kept.
        const std::string language = locale.substr(0, locale.find_first_of("-_."));
        if (IsOurs(language))
            return language;
    }
    return "en";
}

void Localization::UseSaved(const std::string& savedLanguage) {
    const std::string language =
        IsOurs(savedLanguage) ? savedLanguage : PickLanguage(engine::Application::GetPreferredLocales());
    // Avoids reading the file again and a needless redraw when the language is already in use.
    if (language != Current().language)
        SetLanguage(language);
}

bool Localization::SetLanguage(const std::string& language) {
    std::unordered_map<std::string, std::string> table;
    State& s = Current();
    if (!ReadTable(language, table)) {
        // With no table at all the ids show, each missing one logged once, rather than the table
        // being looked for again at every text.
        if (s.language.empty()) {
            s.language = language;
            ++s.revision;
        }
        return false;
    }
    s.language = language;
    s.table = std::move(table);
    // What was missing from the old table says nothing about the new one, so each id may be logged
    // once more.
    s.reported.clear();
    ++s.revision;
    return true;
}

const std::string& Localization::GetLanguage() {
    if (Current().language.empty())
        UseSaved("");
    return Current().language;
}

std::string Localization::Get(std::string_view id) {
    GetLanguage();
    State& s = Current();
    if (auto it = s.table.find(std::string(id)); it != s.table.end())
        return it->second;
    if (s.reported.find(id) == s.reported.end()) {
        s.reported.emplace(id);
        engine::Log::Error("Localization: no text \"" + std::string(id) + "\" in the " + s.language +
                           " table");
    }
    return std::string(id);
}

// Replaces a place only if it holds one or two digits and args has that index; otherwise the brace
// is copied as it stands. With args {"3"}, "Level {0} of {1}" becomes "Level 3 of {1}". Inserted
// text is not scanned again.
std::string Localization::Format(std::string_view id, const std::vector<std::string>& args) {
    const std::string pattern = Get(id);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                const std::string digits = pattern.substr(i + 1, close - i - 1);
                // The digit test keeps stoul from throwing on other text, and the length limit
                // keeps it from overflowing.
                if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 3) {
                    const size_t n = std::stoul(digits);
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

uint64_t Localization::GetRevision() {
    return Current().revision;
}

void Localization::ResetForTests() {
    const uint64_t revision = Current().revision;
    Current() = State{};
    Current().revision = revision + 1;  // texts alive across a reset still redraw
}

}  // namespace game
