#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

Component::~Component() {
    ObjectLifecycle::Unregister(*this);
}

unsigned Component::GetFrameHooks() const {
    return kAllFrameHooks;  // a class that does not name itself: every hook is called, as it may have a body
}

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

}  // namespace engine
