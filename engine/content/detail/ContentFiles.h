// Where the content's files are, relative to its root folder; shared by the loaders and the
// prefetch worker so both name a file by the same string.
#pragma once

#include <string>

namespace engine::detail {

inline std::string SceneFile(const std::string& root, const std::string& name) {
    return root + "/Scenes/" + name + ".json";
}

inline std::string ResourceFile(const std::string& root, const std::string& path,
                                const std::string& extension) {
    return root + "/Resources/" + path + extension;
}

}  // namespace engine::detail
