/*
 * Filters enable changes and coroutine starts of a behaviour, then hands the work to
 * ObjectLifecycle and RoutineScheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/ObjectLifecycle.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    // Stored before the call, so code reached from it already reads the new value; repeating the
    // current value never gets here, so no hook fires twice.
    m_Enabled = enabled;
    ObjectLifecycle::SetBehaviourEnabled(*this, enabled);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // m_Enabled is not tested: a switched-off behaviour on an active scene object can still start
    // a routine.
    if (!GetGameObject().IsActiveInHierarchy() || !GetGameObject().IsInScene() || IsDestroying()) {
        Log::Error("Coroutine couldn't be started because the game object '" + GetGameObject().GetName() +
                   "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    RoutineScheduler::StopAll(*this);
}

}  // namespace engine
