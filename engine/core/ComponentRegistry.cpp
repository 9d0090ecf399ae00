/*
 * Keeps one shared table from type name to factory, which Add fills and Create, Has and Names
 * read.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>>& Factories() {
    // Built on first use, so Add works even from another file's static initialiser; std::less<>
    // allows lookup by string_view without building a string.
    static std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories;
    return factories;
}

}  // namespace

void ComponentRegistry::Add(std::string name, std::function<std::unique_ptr<Component>()> factory) {
    // Adding a name again replaces its earlier factory.
    Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    // Map order, so the names come out sorted.
    for (const auto& [name, factory] : Factories())
        names.push_back(name);
    return names;
}

}  // namespace engine
