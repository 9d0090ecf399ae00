// Enum values by name, so content files say "Diamond" rather than 1. An enum that is a component
// field declares its names next to it with a free function found by argument lookup:
//
//   inline constexpr EnumName kTriggerTypeNames[] = {POLYPOD_ENUM_NAME(TriggerType, Num), ...};
//   constexpr EnumNames EnumNamesOf(TriggerType) { return {"TriggerType", kTriggerTypeNames}; }
#pragma once

#include <concepts>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

struct EnumName {
    const char* name;
    int value;
};

struct EnumNames {
    const char* type;
    std::span<const EnumName> values;

    /// The value's name, or nullptr when it has none (a number outside the list).
    constexpr const char* NameOf(int value) const {
        for (const EnumName& e : values) {
            if (e.value == value)
                return e.name;
        }
        return nullptr;
    }
    /// False when no value has the name.
    constexpr bool ValueOf(std::string_view name, int& value) const {
        for (const EnumName& e : values) {
            if (name == e.name) {
                value = e.value;
                return true;
            }
        }
        return false;
    }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNamesOf(e) } -> std::same_as<EnumNames>;
};

}  // namespace engine

/// One table entry: the name is the enumerator's own spelling, and the compiler checks it exists.
// clang-format off
#define POLYPOD_ENUM_NAME(Enum, value) ::engine::EnumName{#value, static_cast<int>(Enum::value)}
// clang-format on
