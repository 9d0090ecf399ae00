/*
 * Numbers types in order of first request: the map's size before insertion becomes the index,
 * giving 0, 1, 2.
 */
#include "engine/core/detail/ComponentCast.h"

#include <typeindex>
#include <unordered_map>

namespace engine::detail {

int ComponentTypeIndex(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> indices;
    auto [it, added] = indices.try_emplace(std::type_index(type), static_cast<int>(indices.size()));
    return it->second;
}

}  // namespace engine::detail
