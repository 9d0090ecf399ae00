// The frame builder's quads: sprites, particles and 3D text as camera-facing or oriented quads.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/detail/FrameBuilder.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/text/Font.h"

namespace engine::detail {

namespace {

// The file pointer stays null: refs of this kind compare by id alone, so two quads with the same
// id count as the same texture.
TextureRef RendererTextureRef(uint32_t id) {
    TextureRef t;
    t.kind = TextureRef::Kind::Renderer;
    t.id = id;
    return t;
}

}  // namespace

// Clears the quad vertices but only appends to out.transparent, so the pass's transparent meshes
// must already be in it. Items come out unsorted, each with its own range of vertices and a depth
// for SortTransparent.
void FrameBuilder::BuildQuads(PassLists& out, const Camera& camera) const {
    out.quadVertices.clear();
    int mask = camera.GetCullingMask();
    const Transform& ct = camera.GetTransform();
    Vector3 camRight = ct.GetRight(), camUp = ct.GetUp(), camPos = ct.GetPosition(), camFwd = ct.GetForward();
    // Depth runs along the camera's forward axis, not straight to the point: something 4 ahead and
    // 3 to the side has depth 4, not 5.
    auto depthOf = [&](const Vector3& p) { return glm::dot(p - camPos, camFwd); };
    // right and up are half extents, so the quad reaches that far to either side of center. It is
    // written as two triangles without indices, which is why six vertices always mean one quad.
    auto quad = [&](const Vector3& center, const Vector3& right, const Vector3& up, Vector4 uv,
                    const Color& color) {
        // uv: u0, v0 at the bottom-left corner, u1, v1 at the top-right.
        const size_t at = out.quadVertices.size();
        out.quadVertices.resize(at + 6);
        // Taken after the resize, which may move the whole array.
        QuadVertex* v = out.quadVertices.data() + at;
        v[0] = {center - right - up, {uv.x, uv.y}, color};
        v[1] = {center + right - up, {uv.z, uv.y}, color};
        v[2] = {center + right + up, {uv.z, uv.w}, color};
        v[3] = v[0];
        v[4] = v[2];
        v[5] = {center - right + up, {uv.x, uv.w}, color};
    };

    for (SpriteRenderer* s : RenderRegistry<SpriteRenderer>::Items()) {
        if (!s->IsActiveAndEnabled() || ((mask >> s->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        const Transform& t = s->GetTransform();
        Vector3 scale = t.GetLossyScale();
        Vector2 half = s->GetSize() * 0.5f;
        // A billboard takes its axes from the camera and only the scale from its transform, so its
        // own rotation has no effect; any other sprite's half size goes through its transform.
        Vector3 right = s->GetBillboard() ? camRight * half.x * scale.x : t.TransformVector({half.x, 0, 0});
        Vector3 up = s->GetBillboard() ? camUp * half.y * scale.y : t.TransformVector({0, half.y, 0});
        TextureRef tex;
        Vector4 uv(0, 0, 1, 1);
        // A renderer texture wins over an image name; with neither, the ref stays White and the
        // sprite is a plain coloured quad.
        if (s->GetTextureId() != 0) {
            tex = RendererTextureRef(s->GetTextureId());
            uv = {0, 1, 1, 0};  // renderer textures keep their first row at v = 0
        } else if (!s->GetTexture().empty()) {
            tex.kind = TextureRef::Kind::File;
            // Points at the sprite's own string, so the item is good only while the sprite and its
            // texture name stay as they are.
            tex.file = &s->GetTexture();
        }
        TransparentItem item{ItemKind::Quads};
        item.depth = depthOf(t.GetPosition());
        item.texture = tex;
        item.additive = s->GetAdditive();
        item.firstVertex = out.quadVertices.size();
        quad(t.GetPosition(), right, up, uv, s->GetColor());
        item.vertexCount = 6;
        out.transparent.push_back(item);
    }

    for (ParticleEffect* e : RenderRegistry<ParticleEffect>::Items()) {
        if (!e->IsActiveAndEnabled() || e->GetParticles().empty())
            continue;
        if (((mask >> e->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        // The whole effect is one item, sorted by the effect's position; its particles keep their
        // list order among themselves.
        TransparentItem item{ItemKind::Quads};
        item.depth = depthOf(e->GetTransform().GetPosition());
        item.round = true;
        item.additive = e->GetAdditive();
        item.firstVertex = out.quadVertices.size();
        for (const Particle& p : e->GetParticles()) {
            float size = e->GetSizeAt(p) * 0.5f;
            // Particle positions are used as world positions, without the effect's transform. The
            // colour is looked up by the share of life spent: age 0.5 of a lifetime of 2 gives
            // 0.25.
            quad(p.position, camRight * size, camUp * size, {0, 0, 1, 1}, e->GetColorAt(p.age / p.lifetime));
        }
        item.vertexCount = out.quadVertices.size() - item.firstVertex;
        out.transparent.push_back(item);
    }

    std::shared_ptr<Font> font;
    const TextureSink sink = Renderer::GetAtlasSink();
    for (TextMesh* tm : RenderRegistry<TextMesh>::Items()) {
        if (!tm->IsActiveAndEnabled() || tm->GetText().empty())
            continue;
        if (((mask >> tm->GetGameObject().GetLayer()) & 1) == 0)
            continue;
        const TextLayoutResult& layout = tm->GetLayout();
        if (layout.quads.empty())
            continue;
        // Asked for only once a text with glyphs turns up, then shared by the texts after it.
        if (!font)
            font = Fonts::GetDefault();
        // Without a font no later text could be drawn either, so the loop ends.
        if (!font)
            break;
        const Transform& t = tm->GetTransform();
        Vector3 origin = t.GetPosition();
        Vector3 ax, ay;
        if (tm->GetBillboard()) {
            Vector3 s = t.GetLossyScale();
            ax = camRight * s.x;
            ay = camUp * s.y;
        } else {
            ax = t.TransformVector({1, 0, 0});
            ay = t.TransformVector({0, 1, 0});
        }
        const Color& tint = tm->GetColor();
        // No page is open yet, so the first flush adds nothing.
        int page = -1;
        TransparentItem item{ItemKind::Quads};
        // Reads item and page by reference, so it has to run before either is changed for the next
        // page.
        auto flush = [&]() {
            if (page >= 0 && out.quadVertices.size() > item.firstVertex) {
                item.vertexCount = out.quadVertices.size() - item.firstVertex;
                out.transparent.push_back(item);
            }
        };
        for (const GlyphQuad& g : layout.quads) {
            // An item has one texture, so each run of glyphs on one page becomes an item: pages 0,
            // 0, 1, 0 give three. All of them share the depth of the text's origin.
            if (g.page != page) {
                flush();
                page = g.page;
                item = TransparentItem{ItemKind::Quads};
                item.depth = depthOf(origin);
                item.texture = RendererTextureRef(font->GetAtlas().SyncPage(page, sink));
                item.firstVertex = out.quadVertices.size();
            }
            // Centre and half size in the text's own units: min (2, 0) and max (6, 4) give c = (4,
            // 2) and h = (2, 2), which ax and ay then scale into the world.
            Vector2 c = (g.min + g.max) * 0.5f;
            Vector2 h = (g.max - g.min) * 0.5f;
            // A colour glyph keeps the colours of its image and takes only the alpha, so tinted
            // text still fades it.
            Color color = g.colorGlyph ? Color(1, 1, 1, tint.a * g.color.a)
                                       : Color(tint.r * g.color.r, tint.g * g.color.g, tint.b * g.color.b,
                                               tint.a * g.color.a);
            // Atlas v0 is the glyph's top row.
            quad(origin + ax * c.x + ay * c.y, ax * h.x, ay * h.y, {g.uv.x, g.uv.w, g.uv.z, g.uv.y}, color);
        }
        // The last run has no page change after it to close it.
        flush();
    }
}

}  // namespace engine::detail
