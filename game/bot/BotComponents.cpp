#include "game/bot/BotComponents.h"

#include "engine/app/LaunchOptions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/bot/AutoPlayer.h"

namespace game {

void RegisterBotComponents() {
    engine::ComponentRegistry::Register<AutoPlayer>();
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    engine::Engine::AddHook(engine::FrameHook::FrameStart, [] {
        if (!engine::LaunchOptions::Current().Autoplay || AutoPlayer::Inst)
            return;
        engine::GameObject* bot = engine::GameObject::Create("AutoPlayer");
        engine::DontDestroyOnLoad(bot);
        AutoPlayer::Inst = bot->AddComponent<AutoPlayer>();
        AutoPlayer::Inst->Skill = engine::LaunchOptions::Current().AutoplaySkill;
    });
}

}  // namespace game
