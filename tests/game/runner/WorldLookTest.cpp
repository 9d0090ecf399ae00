// The worlds' looks: the shipped looks file, pits cut into the ground, and the gems' glints.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/GemSparkle.h"
#include "game/runner/WorldDresser.h"
#include "game/runner/WorldLook.h"
#include "tests/game/runner/RunnerTest.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;

class WorldLookTest : public RunnerTest {};

// Returns the whole file as text. A file that cannot be opened yields an empty string and no error
// here, so it is left to the callers' assertions on Parse to notice.
std::string ShippedLooks() {
    std::ifstream in(engine::Application::GetContentPath() + "/Resources/Worlds/Looks.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WorldLookTest, EachWorldHasItsOwnSkySunAndProps) {
    const std::string text = ShippedLooks();
    // Sets drop duplicates, so their sizes after the loop tell how many different skies and props
    // the worlds use between them.
    std::set<std::tuple<float, float, float>> skies;
    std::set<std::string> props;
    for (const char* scene : {"S1", "S2", "S3", "S4", "S5"}) {
        SCOPED_TRACE(scene);
        std::string error;
        std::optional<WorldLook> look = WorldLook::Parse(text, scene, &error);
        ASSERT_TRUE(look) << error;
        EXPECT_GT(look->FogDensity, 0.0f);
        skies.insert({look->Sky.r, look->Sky.g, look->Sky.b});
        ASSERT_FALSE(look->Props.empty());
        bool landmark = false;
        for (const WorldProp& p : look->Props) {
            EXPECT_NE(engine::Resources::Load(p.Prefab), nullptr) << p.Prefab;
            // The test track further down reaches 4 units to either side of the centre line, so a
            // nearest distance above 4.5 leaves a margin beside its edge.
            EXPECT_GT(p.Near, 4.5f) << p.Prefab << " stands off the track";
            props.insert(p.Prefab);
            landmark = landmark || p.Landmark;
        }
        EXPECT_TRUE(landmark) << "something on the horizon";
    }
    EXPECT_EQ(skies.size(), 5u);
    // Five worlds with two props each come to ten names if none is shared; a shared one would be
    // counted once and lower the total.
    EXPECT_GE(props.size(), 10u) << "no two worlds share their props";
}

TEST_F(WorldLookTest, BrokenLooksAreRefusedWithTheirReason) {
    // There are three outcomes: the look loads, the scene has no entry, which is no error and
    // leaves the reason empty, or the entry is refused with a reason. Since each text is parsed
    // for S1, the row holding S2 alone is the second kind.
    struct Case {
        const char* text;
        bool loads;
        const char* error;  // part of the reason; empty: no reason given
    } cases[] = {
        {R"({"S1": {"Sky": "#102030", "FogDensity": 0.02}})", true, ""},
        {R"({"S2": {}})", false, ""},
        {R"(not json)", false, "not a JSON object"},
        {R"({"S1": {"FogDensity": "thick"}})", false, "wrong kind"},
        {R"({"S1": {"Sky": "#zzz"}})", false, "wrong kind"},
        {R"({"S1": {"Props": [{"Prefab": "Worlds/Props/Fence", "Spacing": 0}]}})", false, "prop 0"},
        {R"({"S1": {"Props": [{"Prefab": "Worlds/Props/Fence", "Near": 9, "Far": 5}]}})", false, "prop 0"},
        {R"({"S1": {"Props": [{"Spacing": 4}]}})", false, "prop 0"},
        {R"({"S1": {"Props": {"Prefab": "x"}}})", false, "not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        std::optional<WorldLook> look = WorldLook::Parse(c.text, "S1", &error);
        EXPECT_EQ(look.has_value(), c.loads);
        // The empty expectation needs a branch of its own: searching for an empty string succeeds
        // in any text, so the find below would pass whatever the error said.
        if (c.error[0] == '\0')
            EXPECT_TRUE(error.empty()) << error;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A scene ground plane as the runner scenes have it, and a map with one drop across part of the track.
struct PitScene {
    MeshRenderer* plane = nullptr;
    GameObject* map = nullptr;
    MeshRenderer* shaft = nullptr;

    // The plane covers x -60 to 60 and z -80 to 320. The shaft's box is centred at (1, -0.33, 58)
    // and covers x -0.3 to 2.3 and z 52 to 64, the numbers the pit test below checks against. The
    // ground is not a child of the map, as in DigPits's call, which is handed the map alone.
    PitScene() {
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetPosition({0.0f, -0.6f, 120.0f});
        plane = ground->AddComponent<MeshRenderer>();
        plane->SetMesh("plane", {Vector3(120.0f, 1.0f, 400.0f)});
        plane->SetMaterial("GroundMeadow");
        map = GameObject::Create("Map");
        GameObject* drops = GameObject::Create("Drops");
        drops->GetTransform().SetParent(&map->GetTransform(), false);
        GameObject* drop = GameObject::Create("Drop0");
        drop->GetTransform().SetParent(&drops->GetTransform(), false);
        drop->GetTransform().SetPosition({1.0f, 0.0f, 58.0f});
        GameObject* s = GameObject::Create("Shaft");
        s->GetTransform().SetParent(&drop->GetTransform(), false);
        s->GetTransform().SetLocalPosition({0.0f, -0.33f, 0.0f});
        shaft = s->AddComponent<MeshRenderer>();
        shaft->SetMesh("box", {Vector3(2.6f, 0.6f, 12.0f)});
    }
};

TEST_F(WorldLookTest, APitGoesDownToItsFloorAndTheGroundOpensAboveIt) {
    PitScene scene;
    WorldLook look;
    look.PitWall = {0.5f, 0.3f, 0.2f, 1.0f};
    // The return value is the number of pits dug. It is asserted, since the remaining checks mean
    // nothing if the drop was not found.
    ASSERT_EQ(WorldDresser::DigPits(look, scene.map->GetTransform()), 1);

    EXPECT_EQ(scene.shaft->GetMeshName(), "pit");
    EXPECT_EQ(scene.shaft->GetMaterial(), "PitWall");
    const engine::RenderBounds b = scene.shaft->GetBounds();
    // The box ran from y -0.63 to -0.03 before the dig; the pit must start at 0 and go down by the
    // full depth, so both ends have moved.
    EXPECT_NEAR(b.GetMax().y, 0.0f, 1e-3f) << "the rim is the track's top";
    EXPECT_NEAR(b.GetMin().y, -WorldDresser::kPitDepth, 1e-3f);
    EXPECT_NEAR(b.center.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.center.z, 58.0f, 1e-3f);
    // Together the two bounds allow a total inset of less than 0.1, under 0.05 a side if it is
    // even: enough to part the pit's walls from the slabs without a visible gap.
    EXPECT_LT(b.GetSize().x, 2.6f) << "inset from the slabs beside it";
    EXPECT_GT(b.GetSize().x, 2.5f);

    // The plane gives way to pieces that leave the track open over the pit's span and keep the
    // ground pattern continuous: a point's texture coordinate is the one the whole plane gave it.
    EXPECT_FALSE(scene.plane->IsEnabled());
    const engine::Material& mat = scene.plane->GetResolvedMaterial();
    const Vector3 size(120.0f, 1.0f, 400.0f), centre(0.0f, -0.6f, 120.0f);
    float area = 0.0f;
    int pieces = 0;
    for (MeshRenderer* r : scene.plane->GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // The search starts at the plane's own object and so returns the disabled plane too, which
        // spans the pit and would fail the checks.
        if (r == scene.plane)
            continue;
        ++pieces;
        const engine::RenderBounds pb = r->GetBounds();
        area += pb.GetSize().x * pb.GetSize().z;
        // The opening is as wide as the whole track, x -4 to 4, and not just the shaft. The small
        // tolerance lets a piece end exactly on the edge of the opening without counting as an
        // overlap.
        const bool overTrack = pb.GetMin().x < 4.0f - 1e-3f && pb.GetMax().x > -4.0f + 1e-3f;
        const bool overPit = pb.GetMin().z < 64.0f - 1e-3f && pb.GetMax().z > 52.0f + 1e-3f;
        EXPECT_FALSE(overTrack && overPit) << "a piece closes the pit off";
        const Vector3 p = pb.GetMax();  // a corner of the piece
        // The coordinate the undivided plane had at this corner: its fraction along the plane,
        // scaled and offset by the material. A corner at x -4 and z 52 lies 56 / 120 = 0.467
        // across and 132 / 400 = 0.33 along.
        const engine::Vector2 whole(
            mat.textureOffset.x + mat.textureScale.x * (p.x - (centre.x - size.x / 2)) / size.x,
            mat.textureOffset.y + mat.textureScale.y * (p.z - (centre.z - size.z / 2)) / size.z);
        // At a piece's far corner its own fraction is 1 on both axes, so scale times fraction plus
        // offset shortens to scale plus offset.
        const engine::Vector2 piece = r->GetTextureScale() + r->GetTextureOffset();
        EXPECT_NEAR(piece.x, whole.x, 1e-3f);
        EXPECT_NEAR(piece.y, whole.y, 1e-3f);
    }
    EXPECT_EQ(pieces, 4);
    // The pieces must add up to 48000 less the 8 by 12 opening, 47904. A strip left bare or
    // covered twice elsewhere would shift the sum.
    EXPECT_NEAR(area, 120.0f * 400.0f - 8.0f * 12.0f, 1.0f);
}

TEST_F(WorldLookTest, AMapWithoutDropsKeepsItsGroundWhole) {
    PitScene scene;
    // Removed immediately, because DigPits runs in this same frame and must not meet the drop any
    // more.
    engine::DestroyImmediate(&scene.map->GetTransform().Find("Drops")->GetGameObject());
    EXPECT_EQ(WorldDresser::DigPits(WorldLook{}, scene.map->GetTransform()), 0);
    EXPECT_TRUE(scene.plane->IsEnabled());
}

// Where each prop of a placement stands: its root's position and the nearest its renderers come
// to the centre line.
std::vector<std::pair<Vector3, float>> Placement(engine::Transform& root) {
    std::vector<std::pair<Vector3, float>> out;
    // Children are taken in their order under the root, which lets two placements be compared
    // index by index.
    for (engine::Transform* prop : root.GetChildren()) {
        float nearest = 1e9f;
        for (MeshRenderer* r : prop->GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
            const engine::RenderBounds b = r->GetBounds();
            // On the right of the centre line the near side is the lowest x, on the left the
            // highest x with its sign turned. A prop across the line, say from -1 to 2, gives -2
            // and so fails any clearance check. A prop without renderers keeps the huge starting
            // value.
            nearest = std::min(nearest, b.GetMin().x > 0 ? b.GetMin().x : -b.GetMax().x);
        }
        out.emplace_back(prop->GetPosition(), nearest);
    }
    return out;
}

TEST_F(WorldLookTest, PropsLineTheWholeTrackClearOfItAndTheSameLevelGetsTheSamePlaces) {
    GameObject* map = GameObject::Create("Map");
    GameObject* track = GameObject::Create("Track");
    track->GetTransform().SetParent(&map->GetTransform(), false);
    track->GetTransform().SetPosition({0.0f, -0.25f, 50.0f});
    track->AddComponent<MeshRenderer>()->SetMesh("box", {Vector3(8.0f, 0.5f, 120.0f)});  // z -10 to 110
    std::string error;
    std::optional<WorldLook> look = WorldLook::Parse(ShippedLooks(), "S4", &error);
    ASSERT_TRUE(look) << error;

    // The first value after seeding is noted and the seed set again. If the placement drew from
    // the shared generator, the next value would be a later one in the sequence.
    engine::Random::InitState(99);
    const float drawn = engine::Random::Value();
    engine::Random::InitState(99);
    engine::Transform* first = WorldDresser::PlaceProps(*look, map->GetTransform(), 7);
    EXPECT_EQ(engine::Random::Value(), drawn) << "the game's random sequence is left alone";
    // Each call builds a new root and the earlier ones stay, since all three are measured
    // afterwards. The last argument is the level: the same one twice, then another.
    engine::Transform* again = WorldDresser::PlaceProps(*look, map->GetTransform(), 7);
    engine::Transform* other = WorldDresser::PlaceProps(*look, map->GetTransform(), 8);

    const auto a = Placement(*first), b = Placement(*again), c = Placement(*other);
    ASSERT_GT(a.size(), 20u);
    // Equal lengths are asserted before the loop, which indexes both lists with one counter.
    ASSERT_EQ(a.size(), b.size());
    float lo = 1e9f, hi = -1e9f;
    int left = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first);
        // The track's edge is at 4, so the nearest visible part of a prop keeps at least one unit
        // from it.
        EXPECT_GE(a[i].second, 5.0f - 1e-3f) << "prop " << i << " stands on or by the track";
        lo = std::min(lo, a[i].first.z);
        hi = std::max(hi, a[i].first.z);
        left += a[i].first.x < 0;
    }
    EXPECT_LT(lo, 0.0f) << "from behind the start";
    // The track ends at z 110, so the props must carry on for more than 30 units beyond it.
    EXPECT_GT(hi, 140.0f) << "to past the end, where the boss lands";
    EXPECT_GT(left, 5);
    EXPECT_GT(static_cast<int>(a.size()) - left, 5);
    // The size comparison comes first and short-circuits, so c[0] is not read when c is empty, a
    // being known to hold more than 20.
    EXPECT_TRUE(a.size() != c.size() || a[0].first != c[0].first) << "another level, other places";
}

// A level dressed ahead and then not played (the player moved on) leaves nothing behind: its props
// are freed and the prop templates first loaded for it are let go, so that they load again, with
// real ids, when a level first needs them. Templates loaded before stay.
TEST_F(WorldLookTest, ADressingMadeAheadAndDroppedLeavesNoPropsNorTheTemplatesItLoaded) {
    GameObject* map = GameObject::CreateTemplate("Map");
    GameObject* track = GameObject::CreateTemplate("Track");
    track->GetTransform().SetParent(&map->GetTransform(), false);
    track->AddComponent<MeshRenderer>()->SetMesh("box", {Vector3(8.0f, 0.5f, 120.0f)});
    std::string error;
    std::optional<WorldLook> look = WorldLook::Parse(ShippedLooks(), "S4", &error);
    ASSERT_TRUE(look) << error;
    ASSERT_EQ(look->Props.size(), 2u);
    // Sets up the two cases to tell apart: the first prop's template is loaded by the test, the
    // second must not be in memory yet. If something earlier had loaded it, the assertion below
    // stops the test instead of letting it prove nothing.
    ASSERT_NE(engine::Resources::Load(look->Props[0].Prefab), nullptr);
    ASSERT_FALSE(engine::Resources::IsLoaded(look->Props[1].Prefab));

    WorldDresser::Ahead ahead = WorldDresser::DressAhead(*look, map->GetTransform(), 3);
    ASSERT_TRUE(ahead.props);
    EXPECT_GT(ahead.props->GetTransform().GetChildCount(), 10);
    EXPECT_FALSE(ahead.props->IsInScene()) << "asleep until the level loads";
    EXPECT_EQ(engine::GameObject::Find("WorldProps"), nullptr);
    // Lists what the dressing itself loaded; the first template was already there and must not
    // appear, or dropping would release one that others rely on.
    EXPECT_EQ(ahead.loaded, std::vector<std::string>{look->Props[1].Prefab});

    WorldDresser::DropAhead(ahead);
    EXPECT_FALSE(ahead.props);
    EXPECT_TRUE(engine::Resources::IsLoaded(look->Props[0].Prefab));
    EXPECT_FALSE(engine::Resources::IsLoaded(look->Props[1].Prefab));
    engine::DestroyImmediate(map);
    // Counted after the map is destroyed too, so an error raised while freeing either the props or
    // the map fails the test.
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(WorldLookTest, TheShippedDiamondFlashesAGlintInFrontOfItself) {
    GameObject* camObj = GameObject::Create("MainCamera");
    // The camera stands above and behind the origin, looking slightly down. The test needs its
    // position to judge what counts as in front of the stone.
    camObj->GetTransform().SetPosition({0.0f, 6.0f, -8.0f});
    camObj->GetTransform().LookAt({0.0f, 1.0f, 0.0f});
    camObj->AddComponent<engine::Camera>()->SetMainCameraTag(true);
    GameObject* tpl = engine::Resources::Load("Items/Diamond");
    ASSERT_NE(tpl, nullptr);
    GameObject* diamond = engine::Instantiate(*tpl);
    auto* sparkle = diamond->GetComponentInChildren<GemSparkle>();
    ASSERT_NE(sparkle, nullptr);
    GameObject* glint = sparkle->GetGlint();
    ASSERT_NE(glint, nullptr);
    const Vector3 cam = camObj->GetTransform().GetPosition();
    int lit = 0, dark = 0, flashes = 0;
    bool was = false;
    for (int f = 0; f < 240; ++f) {  // four seconds
        Frames(1);
        const bool on = glint->IsActiveSelf();
        EXPECT_EQ(on, sparkle->GetGlow() > 0.0f);
        (on ? lit : dark)++;
        // Counts the change from dark to lit, so a glint lasting several frames is one flash. The
        // distance is measured in that first lit frame.
        if (on && !was) {
            ++flashes;
            const Vector3 gem = sparkle->GetTransform().GetPosition();
            EXPECT_LT(engine::Distance(glint->GetTransform().GetPosition(), cam), engine::Distance(gem, cam))
                << "the stone would hide it";
        }
        was = on;
    }
    // Four seconds hold 4 / Period flashes, but where the window falls in the cycle can add or cut
    // one, hence the tolerance of 1.
    EXPECT_NEAR(static_cast<float>(flashes), 4.0f / sparkle->Period, 1.0f);
    EXPECT_GT(dark, lit) << "a glint, not a glow";
}

}  // namespace
}  // namespace game::testing
