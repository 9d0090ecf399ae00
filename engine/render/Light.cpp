/*
 * Keeps lights in a shared registry from OnEnable to OnDisable, so GetMain can choose one without
 * searching the scene.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

using Registry = detail::RenderRegistry<Light>;

Light::~Light() {
    // Removed here too, so the registry keeps no pointer to a destroyed light.
    Registry::Remove(this);
}

void Light::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Color", m_Color);
    v("Intensity", m_Intensity);
    v("AmbientColor", m_Ambient);
    v("Shadows", m_Shadows);
    v("ShadowDistance", m_ShadowDistance);
    v("ShadowStrength", m_ShadowStrength);
}

void Light::OnEnable() {
    Registry::Add(this);
}
void Light::OnDisable() {
    Registry::Remove(this);
}

Light* Light::GetMain() {
    for (Light* l : Registry::Items()) {
        // Being registered is not enough; the first active one wins.
        if (l->IsActiveAndEnabled())
            return l;
    }
    return nullptr;
}

Vector3 Light::GetDirection() const {
    return SafeNormalize(GetTransform().GetForward());
}

}  // namespace engine
