/*
 * Applies a WorldLook to a scene: light, pits cut through the ground, and rows of props. Dress
 * does it in one go, while DressAhead digs the pits and lays the props for a map copy, and
 * FinishDress later adds the light, cuts the ground and adopts the props; DropAhead is called
 * instead of FinishDress when the work is not wanted. Both routes share DigShafts, whose sorted,
 * merged spans CutGround relies on, and LayProps, whose layout follows from the seed and the order
 * of its random draws.
 */
#include "game/runner/WorldDresser.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

constexpr float kTrackHalf = 4.0f;       // the maps' ground runs from -4 to 4 in X
constexpr float kPitInset = 0.02f;       // keeps a pit's walls off the faces of the slabs beside it
constexpr float kPropsBefore = -14.0f;   // props start a little behind the start line
constexpr float kPropsAfter = 40.0f;     // and run on past the map's end, where the boss lands
constexpr float kGroundEnd = 320.0f;     // landmarks line the whole ground plane
constexpr float kTrackClearance = 5.0f;  // no prop reaches nearer the centre line than this

// Moves a prop on one side of the track outwards until none of it comes within the clearance.
void KeepOffTheTrack(engine::Transform& prop, float side) {
    // A prop without mesh renderers keeps this huge value and so is left where it stands.
    float nearest = 1e9f;
    for (engine::MeshRenderer* r : prop.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::RenderBounds b = r->GetBounds();
        // The inner edge is the minimum X on the right and the maximum X, negated, on the left. A
        // left prop reaching from -9 to -3 gives 3 and is moved by -(5 - 3) = -2, which puts its
        // inner edge at -5.
        nearest = std::min(nearest, side > 0 ? b.GetMin().x : -b.GetMax().x);
    }
    if (nearest < kTrackClearance)
        prop.SetPosition(prop.GetPosition() +
                         engine::Vector3(side * (kTrackClearance - nearest), 0.0f, 0.0f));
}

// The far end of the map's walkable ground, world Z.
float MapEnd(engine::Transform& map) {
    // A map with neither part, or with both wholly behind the origin, ends at 0.
    float end = 0.0f;
    for (const char* part : {"Track", "Ground"}) {
        engine::Transform* t = map.Find(part);
        if (t == nullptr)
            continue;
        for (engine::MeshRenderer* r : t->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            end = std::max(end, r->GetBounds().GetMax().z);
    }
    return end;
}

// The scene's ground plane with holes cut above the pits' Z spans: one plane per piece, the same
// material, and texture coordinates that carry the pattern on across the cuts.
void CutGround(const std::vector<WorldDresser::Span>& spans) {
    engine::GameObject* ground = engine::GameObject::Find("Ground");
    engine::MeshRenderer* plane = ground != nullptr ? ground->GetComponent<engine::MeshRenderer>() : nullptr;
    // With no spans the scene's plane stays whole and enabled.
    if (plane == nullptr || spans.empty())
        return;
    const engine::Vector3 size = plane->GetMeshParams().size;
    const engine::Material& mat = plane->GetResolvedMaterial();
    // A zero scale on the renderer counts as unset and gives way to the material's; the offset
    // below follows the same rule.
    const engine::Vector2 scale =
        plane->GetTextureScale() != engine::Vector2(0.0f) ? plane->GetTextureScale() : mat.textureScale;
    const engine::Vector2 offset =
        plane->GetTextureOffset() != engine::Vector2(0.0f) ? plane->GetTextureOffset() : mat.textureOffset;
    const engine::Vector3 c = ground->GetTransform().GetPosition();
    const float x0 = c.x - size.x / 2, x1 = c.x + size.x / 2, z0 = c.z - size.z / 2, z1 = c.z + size.z / 2;
    int n = 0;
    // a and b are the X limits, lo and hi the Z limits. Pieces thinner than 0.01 are dropped,
    // which also takes care of the empty or negative strips the loop below can ask for.
    auto piece = [&](float a, float b, float lo, float hi) {
        if (b - a < 0.01f || hi - lo < 0.01f)
            return;
        engine::GameObject* go = engine::GameObject::Create("GroundPiece" + std::to_string(n++));
        go->GetTransform().SetParent(&ground->GetTransform(), false);
        go->GetTransform().SetPosition({(a + b) / 2, c.y, (lo + hi) / 2});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh("plane", {engine::Vector3(b - a, 1.0f, hi - lo)});
        r->SetMaterial(plane->GetMaterial());
        r->SetColor(plane->GetColor());
        r->SetCastShadows(false);
        // Tiling shrinks with the piece and the offset moves by the tiles passed before it. On a
        // plane from -50 to 50 with scale 10, the piece from 4 to 50 gets scale 4.6 and an offset
        // 5.4 higher.
        r->SetTextureScale({scale.x * (b - a) / size.x, scale.y * (hi - lo) / size.z});
        r->SetTextureOffset(
            {offset.x + scale.x * (a - x0) / size.x, offset.y + scale.y * (lo - z0) / size.z});
    };
    // z is how far the plane is already covered, which works only because the spans arrive sorted
    // and apart. For a plane from 0 to 100 and a span from 20 to 30, the full-width strips are 0
    // to 20 and 30 to 100, with two side strips between them and the track's width left open.
    float z = z0;
    for (const WorldDresser::Span& s : spans) {
        // A span outside the plane is clamped to zero length, so its side strips are dropped by
        // piece.
        const float lo = std::clamp(s.z0, z0, z1), hi = std::clamp(s.z1, z0, z1);
        piece(x0, x1, z, lo);
        piece(x0, c.x - kTrackHalf, lo, hi);
        piece(c.x + kTrackHalf, x1, lo, hi);
        z = std::max(z, hi);
    }
    piece(x0, x1, z, z1);
    // Only the renderer is turned off, because the pieces are children of the ground object and
    // would vanish with it.
    plane->SetEnabled(false);
}

// Walls for the drops' shafts; the Z spans the ground must leave open come back merged.
std::vector<WorldDresser::Span> DigShafts(const WorldLook& look, engine::Transform& map, int& dug) {
    using Span = WorldDresser::Span;
    constexpr float kPitDepth = WorldDresser::kPitDepth;
    std::vector<Span> spans;
    dug = 0;
    engine::Transform* drops = map.Find("Drops");
    if (drops == nullptr)
        return spans;
    for (engine::Transform* drop : drops->GetChildren()) {
        engine::Transform* shaft = drop->Find("Shaft");
        engine::MeshRenderer* r =
            shaft != nullptr ? shaft->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (r == nullptr)
            continue;
        // Must be read before the shaft is moved and given its new mesh, since the pit's size,
        // place and span all come from the old bounds.
        const engine::RenderBounds b = r->GetBounds();
        const engine::Vector3 size = b.GetSize();
        const engine::Vector3 top(b.center.x, 0.0f, b.center.z);
        // Half the depth is 1.5, so a mesh 3 high and centred on its origin reaches from 0 down to
        // -3.
        shaft->SetPosition(top - engine::Vector3(0.0f, kPitDepth / 2, 0.0f));
        shaft->SetRotation(engine::Euler(0.0f, 0.0f, 0.0f));
        // The world size goes into the mesh parameters, so a scale left on the shaft would be
        // applied a second time.
        shaft->SetLocalScale(engine::Vector3(1.0f));
        r->SetMesh("pit", {engine::Vector3(size.x - 2 * kPitInset, kPitDepth, size.z - 2 * kPitInset)});
        r->SetMaterial("PitWall");
        r->SetColor(look.PitWall);
        r->SetCastShadows(false);
        // The span takes the full bounds without the inset, so the opening is 0.02 longer than the
        // walls at either end.
        spans.push_back({b.GetMin().z, b.GetMax().z});
        ++dug;
    }
    // Merging looks only at the last span kept, so it needs them in order of z0. Spans 10 to 20,
    // 15 to 18 and 20 to 25 become one from 10 to 25; the max keeps a contained span from
    // shortening it.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.z0 < b.z0; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.z0 <= merged.back().z1)
            merged.back().z1 = std::max(merged.back().z1, s.z1);
        else
            merged.push_back(s);
    }
    return merged;
}

// Lays the look's props out under root, from behind the start line to end (landmarks further).
void LayProps(const WorldLook& look, float end, uint32_t seed, engine::Transform& root) {
    // This generator turns a seed of 0 into 1, so without the added one the seeds 0 and 1 would
    // give the same layout.
    std::minstd_rand rng(seed + 1u);
    auto range = [&](float lo, float hi) {
        return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
    };
    for (const WorldProp& prop : look.Props) {
        engine::GameObject* tpl = engine::Resources::Load(prop.Prefab);
        if (tpl == nullptr) {
            engine::Log::Error("WorldDresser: no prop " + prop.Prefab);
            // Skipped before any number is drawn, so a missing prefab also shifts the places of
            // the props listed after it.
            continue;
        }
        const float last = prop.Landmark ? std::max(end, kGroundEnd) : end;
        // Both sides and all props draw from one sequence, so adding, removing or reordering a
        // range call moves everything laid after it.
        for (float side : {-1.0f, 1.0f}) {
            // The random start keeps the two sides from lining up. Spacing 10 with Jitter 0.25
            // gives steps between 7.5 and 12.5.
            for (float z = kPropsBefore + range(0.0f, prop.Spacing); z < last;
                 z += prop.Spacing * range(1.0f - prop.Jitter, 1.0f + prop.Jitter)) {
                engine::GameObject* go = engine::Instantiate(*tpl, &root);
                if (go == nullptr)
                    break;
                engine::Transform& t = go->GetTransform();
                t.SetPosition({side * range(prop.Near, prop.Far), 0.0f, z});
                // The left side is turned half round on top of the random yaw: Yaw 60 gives -30 to
                // 30 on the right and 150 to 210 on the left.
                t.SetEulerAngles(
                    {0.0f, range(-prop.Yaw / 2, prop.Yaw / 2) + (side < 0 ? 180.0f : 0.0f), 0.0f});
                t.SetLocalScale(engine::Vector3(range(prop.MinScale, prop.MaxScale)));
                // Comes last because the bounds it measures depend on the turn and scale just set.
                KeepOffTheTrack(t, side);
            }
        }
    }
}

}  // namespace

// The same steps are split between DressAhead and FinishDress, so a change here has to be made
// there too or the two routes drift apart.
void WorldDresser::Dress(const WorldLook& look, engine::Transform& map, uint32_t seed) {
    ApplyLight(look);
    DigPits(look, map);
    PlaceProps(look, map, seed);
}

WorldDresser::Ahead WorldDresser::DressAhead(const WorldLook& look, engine::Transform& copy, uint32_t seed) {
    Ahead ahead{look, {}, {}, {}};
    int dug = 0;
    ahead.openings = DigShafts(look, copy, dug);
    // Noted before LayProps, which loads templates as it goes; comparing afterwards tells which
    // ones this call brought in and DropAhead may unload.
    std::vector<const WorldProp*> unloaded;
    for (const WorldProp& prop : look.Props) {
        if (!engine::Resources::IsLoaded(prop.Prefab))
            unloaded.push_back(&prop);
    }
    // Stays in scope until the return, so it spans the making of the root, the templates and the
    // prop copies.
    engine::MakingAhead making;
    engine::GameObject* root = engine::GameObject::CreateTemplate("WorldProps");
    ahead.props = root;
    LayProps(look, MapEnd(copy) + kPropsAfter, seed, root->GetTransform());
    for (const WorldProp* prop : unloaded) {
        if (engine::Resources::IsLoaded(prop->Prefab))
            ahead.loaded.push_back(prop->Prefab);
    }
    return ahead;
}

void WorldDresser::FinishDress(Ahead& ahead) {
    ApplyLight(ahead.look);
    // CutGround finds the ground by name and hides its plane, so it waits until now, while the
    // shafts were already dug in the copy.
    CutGround(ahead.openings);
    // Templates first loaded ahead come into the id sequence where PlaceProps would load them.
    engine::GameObject* props = ahead.props.Get();
    // The order matters: the root goes first and then the templates in the order they were loaded,
    // just as PlaceProps creates its root before LayProps loads anything.
    std::vector<engine::GameObject*> waiting;
    if (props != nullptr)
        waiting.push_back(props);
    for (const std::string& path : ahead.loaded) {
        // A template unloaded in the meantime is passed over instead of being loaded afresh.
        if (engine::Resources::IsLoaded(path))
            waiting.push_back(engine::Resources::Load(path));
    }
    engine::GiveRealIds(waiting);
    if (props != nullptr)
        engine::AdoptCopy(*props);
    // The templates now belong to the running scene, so a later DropAhead must find none to
    // unload.
    ahead.loaded.clear();
}

void WorldDresser::DropAhead(Ahead& ahead) {
    // The copies go before the templates they were made from.
    engine::DestroyImmediate(ahead.props.Get());
    for (const std::string& path : ahead.loaded)
        engine::Resources::Unload(path);
    ahead.loaded.clear();
}

void WorldDresser::ApplyLight(const WorldLook& look) {
    // A scene without a main camera or main light just misses that part of the look.
    if (engine::Camera* cam = engine::Camera::GetMain()) {
        cam->SetBackgroundColor(look.Sky);
        cam->SetFogDensity(look.FogDensity);
        cam->SetGradeSaturation(look.Saturation);
        cam->SetGradeContrast(look.Contrast);
        cam->SetGradeTint(look.Tint);
    }
    if (engine::Light* sun = engine::Light::GetMain()) {
        sun->GetTransform().SetEulerAngles(look.SunRotation);
        sun->SetColor(look.SunColor);
        sun->SetIntensity(look.SunIntensity);
        sun->SetAmbientColor(look.Ambient);
    }
}

int WorldDresser::DigPits(const WorldLook& look, engine::Transform& map) {
    int dug = 0;
    CutGround(DigShafts(look, map, dug));
    return dug;
}

engine::Transform* WorldDresser::PlaceProps(const WorldLook& look, engine::Transform& map, uint32_t seed) {
    engine::GameObject* root = engine::GameObject::Create("WorldProps");
    LayProps(look, MapEnd(map) + kPropsAfter, seed, root->GetTransform());
    return &root->GetTransform();
}

}  // namespace game
