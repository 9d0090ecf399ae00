/*
 * Decides which proxies may interact. Each layer has a 32-bit mask in which bit n means it
 * collides with layer n, and both Load and Set write a pair into both rows, so the table stays
 * symmetric. Collides combines that table with the rules on rigidbodies, triggers and dynamic
 * bodies.
 */
#include "engine/physics/detail/LayerSettings.h"

#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace engine::detail {

void LayerSettings::Load() {
    LayerSettings& layers = *this;
    layers.masks.fill(0xFFFFFFFFu);
    layers.names = {};
    layers.names[0] = "Default";
    const std::string path = Application::GetContentPath() + "/Settings/Physics.json";
    std::ifstream in(path);
    if (!in)
        return;  // no settings: everything collides
    try {
        nlohmann::json json = nlohmann::json::parse(in);
        // Accepts a layer number or a name, the lowest index winning when names repeat. Numbers
        // are not range-checked here; the ignoredPairs loop does that for both sides.
        auto layerOf = [&](const nlohmann::json& v) -> int {
            if (v.is_number_integer())
                return v.get<int>();
            if (v.is_string()) {
                for (int i = 0; i < 32; ++i) {
                    if (layers.names[static_cast<size_t>(i)] == v.get<std::string>())
                        return i;
                }
            }
            return -1;
        };
        // Names are read before the pairs, since ignoredPairs may refer to layers by the names
        // defined here.
        if (json.contains("layers")) {
            for (auto& [key, value] : json.at("layers").items()) {
                // A key that does not start with a number makes stoi throw, which abandons the
                // rest of the file through the catch below.
                int index = std::stoi(key);
                if (index < 0 || index > 31 || !value.is_string()) {
                    Log::Error(path + ": layer \"" + key + "\" must be 0..31 with a name; ignored");
                    continue;
                }
                layers.names[static_cast<size_t>(index)] = value.get<std::string>();
            }
        }
        if (json.contains("ignoredPairs")) {
            for (const auto& pair : json.at("ignoredPairs")) {
                int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
                int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
                if (a < 0 || a > 31 || b < 0 || b > 31) {
                    Log::Error(path + ": ignoredPairs entry " + pair.dump() +
                               " names no two layers; ignored");
                    continue;
                }
                // For layers 3 and 8 this clears bit 8 in masks[3] and bit 3 in masks[8].
                layers.masks[static_cast<size_t>(a)] &= ~(1u << b);
                layers.masks[static_cast<size_t>(b)] &= ~(1u << a);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(path + ": cannot read the physics settings (" + e.what() + "); every layer collides");
        // Some pairs may already have been applied when the error came, so the masks are filled
        // again; names read so far are kept.
        layers.masks.fill(0xFFFFFFFFu);
    }
}

void LayerSettings::Set(int a, int b, bool collide) {
    if (collide) {
        masks[static_cast<size_t>(a)] |= 1u << b;
        masks[static_cast<size_t>(b)] |= 1u << a;
    } else {
        masks[static_cast<size_t>(a)] &= ~(1u << b);
        masks[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

int LayerSettings::OfName(const std::string& name) const {
    // Unnamed layers hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

bool Collides(const PhysicsProxy* a, const PhysicsProxy* b, const LayerSettings& layers) {
    if (a == nullptr || b == nullptr || a == b)
        return false;
    // Testing one row is enough because the masks are symmetric.
    if ((layers.masks[static_cast<size_t>(a->layer)] & (1u << b->layer)) == 0)
        return false;
    // Colliders of one rigidbody never meet each other.
    if (a->rigidbody != nullptr && a->rigidbody == b->rigidbody)
        return false;
    if (a->kind == PhysicsProxy::Kind::BodyOnly || b->kind == PhysicsProxy::Kind::BodyOnly)
        return false;
    if (a->trigger || b->trigger) {
        if (a->kind != PhysicsProxy::Kind::Collider || b->kind != PhysicsProxy::Kind::Collider)
            return false;
        // A trigger pair needs a rigidbody on at least one side, and a kinematic one counts; two
        // plain static colliders produce no trigger contact.
        return a->rigidbody != nullptr || b->rigidbody != nullptr;
    }
    // Solid pairs matter only if the solver can move one of them, so kinematic against static is
    // skipped.
    return a->dynamic || b->dynamic;
}

}  // namespace engine::detail
