/*
 * Publishes itself through Inst, outlives scene changes when it is a root object, and passes focus
 * changes and quit on to DataContral. The boot coroutine calls Init separately.
 */
#include "game/boot/GameSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/data/BuffMgr.h"
#include "game/data/DataContral.h"

namespace game {

void GameSupport::Awake() {
    Inst = this;
    if (GetTransform().GetParent() == nullptr)
        engine::DontDestroyOnLoad(&GetGameObject());
}

void GameSupport::OnApplicationFocus(bool) {
    Save();
}

void GameSupport::OnApplicationQuit() {
    Save();
}

void GameSupport::Init() {
    BuffMgr::Inst().Init();
}

void GameSupport::Save() {
    DataContral::SaveData();
}

}  // namespace game
