/*
 * Passes the renderer's component types to ComponentRegistry in one explicit call.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoWave.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

// A new render component needs a line here and its header above; without them this call leaves the
// type unregistered, and content files that rely on it cannot name the component.
void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<ParticleEffect>();
    ComponentRegistry::Register<DemoWave>();
}

}  // namespace engine
