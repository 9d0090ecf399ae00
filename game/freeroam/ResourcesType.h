// ResourcesType: what an unlock zone takes in payment.
#pragma once

#include "engine/core/EnumNames.h"

namespace game {

enum class ResourcesType { Power = 0, Diamonds = 1 };
inline constexpr engine::EnumName kResourcesTypeNames[] = {POLYPOD_ENUM_NAME(ResourcesType, Power),
                                                           POLYPOD_ENUM_NAME(ResourcesType, Diamonds)};
constexpr engine::EnumNames EnumNamesOf(ResourcesType) {
    return {"ResourcesType", kResourcesTypeNames};
}

}  // namespace game
