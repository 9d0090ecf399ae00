// The system's preferred locales as SDL reports them, handed to Application by the shells.
#pragma once

namespace engine {

/// Reads the preferred locales ("en-US", "zh-CN") into Application::SetPreferredLocales.
void ReadSystemLocales();

}  // namespace engine
