// Registers the UI component types for content files and installs the UI frame hooks.
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
