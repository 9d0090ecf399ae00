// Internal: component lookups by type without a dynamic_cast per component. Each attached
// component carries a dense index of its dynamic type; per target type, the first lookup of each
// dynamic type asks dynamic_cast once and remembers the answer (the pointer offset, or "not one").
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine::detail {

/// The dense index of a dynamic component type, the same for every object of that type.
int ComponentTypeIndex(const std::type_info& type);

template <class T>
struct ComponentCastCache {
    static constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kNotA = kUnknown + 1;
    static inline std::vector<int32_t> offsets;  // by dynamic type index
};

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        using Cache = ComponentCastCache<T>;
        const auto index = static_cast<size_t>(c->GetTypeIndex());
        if (index >= Cache::offsets.size())
            Cache::offsets.resize(index + 1, Cache::kUnknown);
        int32_t& offset = Cache::offsets[index];
        if (offset == Cache::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t == nullptr
                         ? Cache::kNotA
                         : static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
        }
        if (offset == Cache::kNotA)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

}  // namespace engine::detail
