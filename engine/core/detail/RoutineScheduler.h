// Internal: the running routines, resumed once a frame after Update.
#pragma once

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    static RoutineHandle Start(Behaviour& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Behaviour& owner);
    /// Resumes every routine whose wait is over.
    static void Tick();
    static int RunningCount();
    static void Reset();
};

}  // namespace engine
