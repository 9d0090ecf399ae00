// Component types by name, so content files can name them ("Door", "MeshRenderer").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(T::kTypeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static void Add(std::string name, std::function<std::unique_ptr<Component>()> factory);
    /// A new component of the named type, or nullptr when no such type is registered.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
