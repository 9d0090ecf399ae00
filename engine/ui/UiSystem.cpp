/*
 * Drives the UI through a frame: layout fits the root canvases and places the rectangles under
 * them, then pointer events and drawing use the result. Both the input hook and BuildDrawList run
 * the layout first, so neither works on stale positions. Drawing takes the canvases in order,
 * walks the graphics of each one depth first while passing the clip rectangle down, and joins
 * compatible runs into draw commands. Glyph pages get their textures through a replaceable sink,
 * while sprite files are loaded once and cached by path.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentCast.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScaleToFit.h"

namespace engine {
namespace {

// The canvases are raw pointers that this state does not own, so a canvas has to be removed before
// it is destroyed. The reset hook replaces the whole struct, which empties the list and restarts
// the serial.
struct UiState {
    std::vector<Canvas*> canvases;
    uint64_t serial = 0;
};
UiState& State() {
    static UiState state;
    return state;
}

// Textures outlive Engine::Reset (the renderer and the atlas keep them), so these are not reset.
TextureSink& Sink() {
    static TextureSink sink;
    return sink;
}
// Keyed by the path text exactly as the caller passed it; an id of 0 records a load that failed.
std::unordered_map<std::string, uint32_t>& Sprites() {
    static std::unordered_map<std::string, uint32_t> sprites;
    return sprites;
}

// Rectangles are x, y, width, height: {0, 0, 100, 50} and {80, 20, 60, 60} give {80, 20, 20, 30}.
// Rectangles that do not meet give a size of zero, never a negative one, and BuildDrawList skips
// graphics with such a clip.
Vector4 Intersect(const Vector4& a, const Vector4& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Adds a canvas before those nested below it. An inactive object cuts off its whole subtree,
// whereas a disabled canvas is merely left out and its children are still searched.
void CollectCanvases(Transform& node, std::vector<Canvas*>& out) {
    GameObject& go = node.GetGameObject();
    if (!go.IsActiveInHierarchy())
        return;
    if (auto* c = go.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled())
        out.push_back(c);
    for (Transform* child : node.GetChildren())
        CollectCanvases(*child, out);
}

// The clip is passed by value, so a mask narrows it for its own object and descendants but not for
// its siblings.
void VisitGraphics(Transform& node, bool isRoot, Vector4 clip, bool clipped,
                   const std::function<void(Graphic&, const Vector4&, bool)>& fn) {
    GameObject& go = node.GetGameObject();
    if (!go.IsActiveInHierarchy())
        return;
    // The starting node carries the canvas being drawn, so testing it as well would end the walk
    // at once. A disabled nested canvas does not stop the walk, and its graphics are drawn with
    // the outer canvas.
    if (!isRoot) {
        if (auto* c = go.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled())
            return;  // draws itself
    }
    // Applied before the components below are visited, so graphics on the mask's own object are
    // clipped too.
    if (auto* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->IsActiveAndEnabled()) {
        clip = clipped ? Intersect(clip, mask->GetScreenRect()) : mask->GetScreenRect();
        clipped = true;
    }
    for (const auto& component : go.GetAllComponents()) {
        if (auto* g = detail::CastComponent<Graphic>(component.get());
            g != nullptr && g->IsActiveAndEnabled()) {
            fn(*g, clip, clipped);
        }
    }
    for (Transform* child : node.GetChildren())
        VisitGraphics(*child, false, clip, clipped, fn);
}

uint32_t ResolveTexture(const UiTexture& t) {
    if (t.atlas != nullptr)
        return Sink().create ? t.atlas->SyncPage(t.page, Sink()) : 0;
    return t.id;
}

// Gives ScriptPlayer the screen point to press for an element, or nothing if the element is
// inactive, has no RectTransform or is not under a canvas.
std::optional<Vector2> LocateElement(GameObject& go) {
    if (!go.IsActiveInHierarchy())
        return std::nullopt;
    auto* rt = go.GetComponent<RectTransform>();
    if (rt == nullptr || go.GetComponentInParent<Canvas>() == nullptr)
        return std::nullopt;
    UiSystem::Layout();
    // Corners 0 and 2 are used as opposite corners, so their midpoint is the centre of a rotated
    // rectangle as well.
    const auto corners = rt->GetWorldCorners();
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // A press there reaches whatever is on top; say so, or a scripted click on a covered
    // button looks like a button that does nothing.
    GameObject* top = EventSystem::RaycastTopmost(centre);
    // A hit on a descendant, such as a button's label, does not count as covered. The message is
    // informative: the centre is returned either way.
    if (top != nullptr && !top->GetTransform().IsChildOf(go.GetTransform()))
        Log::Info("UI: '" + go.GetName() + "' is covered at its centre by '" + top->GetName() +
                  "', which takes the press");
    return centre;
}

}  // namespace

void UiSystem::Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Input::Install();  // the UI reads the frame's input state
    // The layout runs even while the event system is disabled, so code later in the frame still
    // finds current rectangles.
    Engine::AddHook(FrameHook::UiEvents, [] {
        Layout();
        if (!EventSystem::IsEnabled())
            return;
        // A tap shorter than a frame (a slow frame, a quick finger) is pressed and released in
        // one input phase; the held state alone would never show the UI the press.
        if (Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0))
            EventSystem::ProcessPointer(Input::GetMousePosition(), true);
        // After such a short tap the button is no longer held, so this call delivers the release
        // right after the press above.
        EventSystem::ProcessPointer(Input::GetMousePosition(), Input::GetMouseButton(0));
    });
    Engine::AddResetHook([] {
        State() = UiState{};
        EventSystem::Reset();
    });
    ScriptPlayer::SetElementLocator(LocateElement);
    // Canvases draw in the renderer's overlay, after the 3D scene (a no-op in the null renderer).
    Renderer::AddOverlayPass([](DrawList2D& list) { BuildDrawList(list); });
    // A sink set before Install is kept.
    if (!Sink().create)
        SetTextureSink(Renderer::GetAtlasSink());
}

// Increments first, so the first serial is 1. Root canvases are ordered by these numbers.
uint64_t UiSystem::NextSerial() {
    return ++State().serial;
}

// Adding a canvas twice keeps one entry; a duplicate would be laid out twice and, as a root, drawn
// twice.
void UiSystem::AddCanvas(Canvas* canvas) {
    auto& list = State().canvases;
    if (std::find(list.begin(), list.end(), canvas) == list.end())
        list.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(State().canvases, canvas);
}

// Roots are sorted by enable serial, each tree is flattened parent first, and the result is then
// sorted by order. If root A holds a nested canvas N of order 5 and root B was enabled after A,
// both with order 0, the list goes from A, N, B to A, B, N.
std::vector<Canvas*> UiSystem::GetCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : State().canvases) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            roots.push_back(c);
    }
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetEnableSerial() < b->GetEnableSerial(); });
    std::vector<Canvas*> order;
    for (Canvas* root : roots)
        CollectCanvases(root->GetTransform(), order);
    // The sort has to be stable: canvases of equal order must keep the hierarchy order collected
    // above.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->GetEffectiveSortingOrder() < b->GetEffectiveSortingOrder();
    });
    return order;
}

// Walks the live registry, so nothing called from these loops may add or remove a canvas, which
// would invalidate the iteration.
void UiSystem::Layout() {
    for (Canvas* c : State().canvases) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            c->FitToScreen();
    }
    // Both read rectangles computed from the fitted canvases, and the tree pass below places
    // what they changed.
    SafeArea::RefreshAll();
    ScaleToFit::RefreshAll();
    for (Canvas* c : State().canvases) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas())
            continue;
        if (auto* rt = c->GetComponent<RectTransform>())
            rt->ApplyTree({});
    }
}

void UiSystem::ForEachGraphic(Canvas& canvas, const std::function<void(Graphic&, const Vector4&, bool)>& fn) {
    Vector4 clip{0.0f};
    bool clipped = false;
    // A nested canvas is drawn on its own, so the masks above it are gathered here; otherwise its
    // graphics would escape an enclosing mask. Intersection gives the same result in whichever
    // order the masks are met.
    for (Transform* t = canvas.GetTransform().GetParent(); t != nullptr; t = t->GetParent()) {
        auto* mask = t->GetGameObject().GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->IsActiveAndEnabled())
            continue;
        clip = clipped ? Intersect(clip, mask->GetScreenRect()) : mask->GetScreenRect();
        clipped = true;
    }
    VisitGraphics(canvas.GetTransform(), true, clip, clipped, fn);
}

void UiSystem::BuildDrawList(DrawList2D& out) {
    Layout();
    for (Canvas* canvas : GetCanvasesInDrawOrder()) {
        ForEachGraphic(*canvas, [&](Graphic& g, const Vector4& clip, bool clipped) {
            // Tested before GetMesh, so no mesh is requested for a graphic whose clip is empty.
            if (clipped && (clip.z <= 0 || clip.w <= 0))
                return;
            const Matrix4x4 m = g.GetTransform().GetLocalToWorldMatrix();
            // The length of the matrix's first column is the horizontal scale, that is, pixels per
            // local unit. Rotation does not change it: a scale of 2 gives 2 at every angle.
            const float ppu = glm::length(Vector3(m[0]));
            const UiMesh& mesh = g.GetMesh(ppu);
            if (mesh.indices.empty())
                return;
            if (clipped) {  // cull graphics wholly outside the clip rectangle
                if (const RectTransform* rt = g.GetRectTransform()) {
                    const auto corners = rt->GetWorldCorners();
                    // The bounds are taken over all four corners because a rotated rectangle can
                    // have its extremes at any of them. A rectangle that just touches the clip
                    // edge is kept.
                    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
                    for (const Vector3& c : corners) {
                        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
                    }
                    if (maxX < clip.x || minX > clip.x + clip.z || maxY < clip.y || minY > clip.y + clip.w)
                        return;
                }
            }
            // Mesh indices start at 0 for each graphic, so they are shifted by the vertices
            // already in the list: with 100 present, index 3 becomes 103.
            const uint32_t base = static_cast<uint32_t>(out.vertices.size());
            out.vertices.resize(base + mesh.vertices.size());
            Vertex2D* dst = out.vertices.data() + base;
            // Only the 2D part of the matrix is used: two axis columns and the translation; z is
            // dropped.
            const float m00 = m[0][0], m01 = m[0][1], m10 = m[1][0], m11 = m[1][1], tx = m[3][0],
                        ty = m[3][1];
            for (const UiVertex& v : mesh.vertices) {
                dst->position = {m00 * v.position.x + m10 * v.position.y + tx,
                                 m01 * v.position.x + m11 * v.position.y + ty};
                dst->uv = v.uv;
                dst->color = v.color;
                ++dst;
            }
            for (const UiMesh::Run& run : mesh.runs) {
                if (run.indexCount == 0)
                    continue;
                const uint32_t texture = ResolveTexture(run.texture);
                DrawCommand2D* last = out.commands.empty() ? nullptr : &out.commands.back();
                // The rectangle matters only when clipping is on, so two unclipped runs match
                // whatever their rectangles hold.
                const bool sameClip = last && last->clip == clipped && (!clipped || last->clipRect == clip);
                // A run extends the last command if texture and clip match and the command's
                // indices end where the new ones begin. A command of 6 indices from 0 followed by
                // a matching run of 12 becomes one command of 18.
                if (last == nullptr || last->texture != texture || !sameClip ||
                    last->firstIndex + last->indexCount != out.indices.size()) {
                    DrawCommand2D cmd;
                    cmd.texture = texture;
                    cmd.firstIndex = static_cast<uint32_t>(out.indices.size());
                    cmd.clip = clipped;
                    cmd.clipRect = clip;
                    out.commands.push_back(cmd);
                    // Adding a command may move the array, so the pointer is taken again.
                    last = &out.commands.back();
                }
                const size_t at = out.indices.size();
                const uint32_t count = run.indexCount;  // a local: the stores below cannot change it
                out.indices.resize(at + count);
                // Taken after the resize, which may move the storage.
                uint32_t* idx = out.indices.data() + at;
                const uint32_t* src = mesh.indices.data() + run.firstIndex;
                for (uint32_t k = 0; k < count; ++k)
                    idx[k] = base + src[k];
                last->indexCount += run.indexCount;
            }
        });
    }
}

// Leaves the sprite cache alone, so sprite ids loaded earlier remain in use under the new sink.
void UiSystem::SetTextureSink(TextureSink sink) {
    Sink() = std::move(sink);
}

uint32_t UiSystem::LoadSpriteTexture(const std::string& path) {
    // Returns before touching the cache, so a call made without a sink is not remembered as a
    // failure and the sprite can still load later.
    if (!Sink().create)
        return 0;
    auto& sprites = Sprites();
    if (auto it = sprites.find(path); it != sprites.end())
        return it->second;
    uint32_t id = 0;
    const std::filesystem::path file = std::filesystem::path(Application::GetContentPath()) / path;
    if (path.find("..") != std::string::npos) {
        Log::Error("Image: sprite path leaves the content folder: " + path);
    } else {
        int w = 0, h = 0, n = 0;
        // The 4 makes the decoder deliver four channels whatever the file has, to match RGBA8; n
        // receives the file's own count and is not used.
        stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (pixels == nullptr) {
            Log::Error("Image: cannot load sprite " + file.string());
        } else {
            id = Renderer::CreateTexture(w, h, TextureFormat::RGBA8, pixels);  // the renderer keeps it
            stbi_image_free(pixels);
        }
    }
    sprites.emplace(path, id);  // a failed load is remembered too, so it is logged once
    return id;
}

}  // namespace engine
