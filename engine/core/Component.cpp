#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectLifecycle.h"

namespace engine {

Component::~Component() {
    ObjectLifecycle::Unregister(*this);
}

Transform& Component::GetTransform() const {
    return m_GameObject->GetTransform();
}

}  // namespace engine
