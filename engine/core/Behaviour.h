// Behaviour: a component that can be switched on and off and runs routines.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    bool IsEnabled() const override { return m_Enabled; }
    bool GetEnabled() const { return m_Enabled; }
    /// Switching off calls OnDisable (routines keep running); switching on calls OnEnable.
    void SetEnabled(bool enabled);

    /// Runs the routine at once up to its first wait; it then resumes once a frame after Update.
    /// It dies with this behaviour's destruction or its object's deactivation.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    void Visit(FieldVisitor& v) override { v("enabled", m_Enabled); }

private:
    bool m_Enabled = true;
};

}  // namespace engine
