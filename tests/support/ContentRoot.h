// A content folder of a test's own: fixtures that write their prefabs and scenes as they go.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"

namespace engine::testing {

/// A fresh, empty folder under the temporary folder, named after tag and the process, made the
/// content root.
inline std::filesystem::path MakeContentRoot(const std::string& tag) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("polypod_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    Application::SetContentPath(root.string());
    return root;
}

/// Writes a content file under root, making its folders.
inline void WriteContent(const std::filesystem::path& root, const std::string& relative,
                         const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
}

}  // namespace engine::testing
