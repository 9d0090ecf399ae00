// Lets the module's makers turn a core into a handle and back.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine::detail {

struct TweenAccess {
    static Tween Handle(TweenCore* core) { return Tween(core); }
    static TweenCore* Core(const Tween& tween) { return tween.Core(); }
    /// Registers a new core with its duration and an optional target and returns its handle.
    static Tween Start(std::unique_ptr<TweenCore> core, float duration, Object* target) {
        core->duration = duration > 0 ? duration : 0;
        if (target != nullptr) {
            core->hasTarget = true;
            core->target = Ref<Object>(target);
        }
        return Tween(TweenManager::Get().Add(std::move(core)));
    }
};

}  // namespace engine::detail
