// Registers the renderer's component types so content files can name them.
#pragma once

namespace engine {

/// Camera, Light, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, TextMesh, ParticleEffect,
/// DemoWave. Idempotent.
void RegisterRenderComponents();

}  // namespace engine
