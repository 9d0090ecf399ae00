/*
 * Adds both animation components to the registry and makes sure the animators' frame hook is in
 * place.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<TweenAnimation>();
    Animator::InstallHooks();
}

}  // namespace engine
