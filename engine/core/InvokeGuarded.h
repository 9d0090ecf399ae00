// InvokeGuarded: the one way the engine and the game call code that is not theirs to trust
// (component hooks, callbacks, handlers): whatever it throws, standard or not, is caught and
// logged, so one faulty handler cannot end the frame or the process.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

class Component;

/// what() of a standard exception, else "unknown exception".
std::string ExceptionText(std::exception_ptr error);

/// Calls fn. If it throws, logs one error line: context() (built only then) followed by the
/// exception's text, and returns false.
template <class Fn, class Context>
bool InvokeGuarded(Fn&& fn, Context&& context) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        Log::Error(std::forward<Context>(context)() + ExceptionText(std::current_exception()));
        return false;
    }
}

/// The context of a failed component hook: "Exception in <Type>.<hook> on '<object>': ".
std::string HookFailure(const Component& c, const char* hook);

/// InvokeGuarded for a hook of c, logged with HookFailure.
template <class Fn>
bool InvokeHook(const Component& c, const char* hook, Fn&& fn) {
    return InvokeGuarded(std::forward<Fn>(fn), [&] { return HookFailure(c, hook); });
}

}  // namespace engine
