// The system's preferred locales, handed to Application by the shells.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Reads the preferred locales ("en-US", "zh-CN") into Application::SetPreferredLocales.
void ReadSystemLocales();

/// The locales named by $LANG, then by the $LANGUAGE list (colon-separated), in order: "zh_CN.UTF-8"
/// gives "zh-CN", "de_DE@euro" "de-DE"; the C locale and empty entries give none. Either may be null.
std::vector<std::string> ParseSystemLocales(const char* lang, const char* language);

}  // namespace engine
