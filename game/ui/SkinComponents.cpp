#include "game/ui/SkinComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/SkinItemCom.h"
#include "game/ui/SkinPanel.h"

namespace game {

void RegisterSkinComponents() {
    engine::ComponentRegistry::Register<SkinPanel>();
    engine::ComponentRegistry::Register<SkinItemCom>();
}

}  // namespace game
