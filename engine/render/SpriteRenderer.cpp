/*
 * Registers the sprite while it is enabled and exposes its saved fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/detail/RenderRegistry.h"

namespace engine {

using Registry = detail::RenderRegistry<SpriteRenderer>;

SpriteRenderer::~SpriteRenderer() {
    Registry::Remove(this);
}

// The texture id is left out: ids are counted up at run time, so one has no meaning in another
// run.
void SpriteRenderer::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Texture", m_Texture);
    v("Color", m_Color);
    v("Size", m_Size);
    v("Billboard", m_Billboard);
    v("Additive", m_Additive);
}

void SpriteRenderer::OnEnable() {
    Registry::Add(this);
}
void SpriteRenderer::OnDisable() {
    Registry::Remove(this);
}

}  // namespace engine
