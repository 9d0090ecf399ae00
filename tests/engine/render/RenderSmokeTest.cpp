// Draws real frames through OpenGL (Mesa under Xvfb in CI) and checks the pixels.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <fstream>
#include <functional>
#include <memory>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Builds small scenes, renders single frames of them into an offscreen context, and compares
// pixels and draw counts with what the scene must give. A typical test fills the scene or loads
// the demo, calls Shot to get an Image, turns world positions into pixels with ScreenOf and reads
// them with Image::At. Renderer, Camera::GetMain and the scene are static state shared by the
// tests, so the fixture sets them up and tears them down around a test. Counts from Renderer
// describe the last frame, so they are read before the next Shot. The last test uses a plainer
// fixture, with no context and no Initialize.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A decoded screenshot with four bytes per pixel and the top row of the picture first. It owns its
// bytes, so several shots can be kept and compared after the renderer has been restarted.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Screen pixel with the origin bottom-left, as cameras report them.
    Color At(int x, int y) const {
        // Coordinates outside the picture read the nearest edge pixel, so a sampling loop may run
        // past the border. A test that must know its point is on screen has to check that itself.
        x = std::clamp(x, 0, width - 1);
        // Turns the bottom-left origin into the file's top-first rows: in a picture 960 high, y =
        // 0 reads row 959 and y = 955 reads row 4.
        y = std::clamp(height - 1 - y, 0, height - 1);
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

// Sums the differences of red, green and blue, so the result runs from 0 to 3 and alpha plays no
// part. One step of an 8-bit channel is about 0.004; a limit of 0.05 therefore allows some 12
// steps, spread over the three channels.
float ColorDistance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderSmokeTest : public testing::EngineTest {
protected:
    // The context has to exist before Renderer::Initialize, which makes its GL calls in it. A skip
    // or failed assertion here keeps the test body from running, but gtest still calls TearDown,
    // so Shutdown must also cope with a renderer that was not initialized.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderComponents();
        InstallContent();
        Screen::SetSize(kWidth, kHeight);
        m_Context = std::make_unique<OffscreenContext>(kWidth, kHeight);
        if (!m_Context->IsValid())
            GTEST_SKIP() << "no GL context (" << m_Context->GetError() << "); render test skipped";
        ASSERT_TRUE(Renderer::Initialize());
    }
    void TearDown() override {
        // GL objects can be deleted only through a living context, so the renderer goes first, the
        // context second and the base fixture last.
        Renderer::Shutdown();
        m_Context.reset();
        EngineTest::TearDown();
    }

    // Renders one frame and returns it as read back from the PNG. It does not call Frames, so two
    // shots in a row show the same moment of the scene, and the draw counts read afterwards belong
    // to this frame. A failure is recorded without stopping the test, and the caller then holds an
    // empty Image.
    Image Shot(const std::string& name) {
        std::string path = std::string(POLYPOD_BINARY_DIR) + "/render-" + name + ".png";
        // The request comes before the frame it is meant for: RenderFrame is what fulfils it, and
        // the file is read straight afterwards.
        Renderer::RequestScreenshot(path);
        Renderer::RenderFrame(kWidth, kHeight);
        Image img;
        int channels = 0;
        // The last argument asks for four channels whatever the file holds, which is what
        // Image::At counts on. The file's own channel count lands in channels and is not used.
        unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
        if (data == nullptr) {
            ADD_FAILURE() << "no screenshot at " << path;
            return img;
        }
        // The cast makes the product a size_t before it grows: 540 x 960 x 4 is 2,073,600 bytes.
        // The bytes are copied because the decoder's buffer is freed on the next line.
        img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
        stbi_image_free(data);
        return img;
    }

    // Leaves the demo scene loaded and two frames old. The ASSERT macros return from this helper
    // alone, which is why it is void; after a failed load the calling test still goes on.
    void LoadDemo() {
        SceneManager::LoadScene("Demo");
        Frames(2);
        ASSERT_NE(GameObject::Find("Tentacle"), nullptr) << "the demo scene did not load";
        ASSERT_EQ(LogErrors(), 0);
    }

    // Gives the pixel of a world point as the main camera sees it now, in the bottom-left
    // coordinates of Image::At, and drops the depth. It needs a main camera, and the camera and
    // the object must stand as they did in the shot that is sampled.
    static Vector2 ScreenOf(const Vector3& world) {
        return Vector2(Camera::GetMain()->WorldToScreenPoint(world));
    }

    std::unique_ptr<OffscreenContext> m_Context;
};

TEST_F(RenderSmokeTest, DemoObjectsStandOutFromTheSky) {
    LoadDemo();
    Frames(20);  // sparks in flight, the tube in motion
    Image img = Shot("demo");
    // A failed Shot returns an Image of width 0. Stopping here keeps Image::At from indexing an
    // empty vector.
    ASSERT_EQ(img.width, kWidth);
    Camera* cam = Camera::GetMain();
    ASSERT_NE(cam, nullptr);
    // Samples five pixels below the top edge, in the middle. This measured sky, not the camera's
    // nominal colour, is what the objects are compared with further down.
    Color sky = img.At(kWidth / 2, kHeight - 5);
    EXPECT_LT(ColorDistance(sky, cam->GetBackgroundColor()), 0.05f)
        << "the top of the frame shows the sky colour";

    // Places to sample, as an object and an offset in world units from its position. The tentacle
    // is probed at a bone deep in its hierarchy, named by its path, and the ground 6 units along z
    // from its own position.
    struct Probe {
        const char* object;
        Vector3 offset;
    } probes[] = {{"Box", {0, 0, 0}},
                  {"Gem", {0, 0, 0}},
                  {"Tentacle/Bones/B0/B1/B2/B3/B4", {0, 0, 0}},
                  {"Ground", {0, 0, 6}}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.object);
        GameObject* go = GameObject::Find(p.object);
        ASSERT_NE(go, nullptr);
        Vector2 s = ScreenOf(go->GetTransform().GetPosition() + p.offset);
        // Image::At would clamp a point off screen to an edge pixel, and the colour test below
        // could then pass or fail on something unrelated. The point must lie inside the frame
        // first.
        ASSERT_TRUE(s.x > 0 && s.x < kWidth && s.y > 0 && s.y < kHeight);
        EXPECT_GT(ColorDistance(img.At(static_cast<int>(s.x), static_cast<int>(s.y)), sky), 0.25f);
    }
    // The title: some pixel around its anchor is near white.
    Vector2 t = ScreenOf(GameObject::Find("Title")->GetTransform().GetPosition());
    // The pixel at the anchor itself may fall between the strokes of the letters, so an area of
    // 121 x 41 pixels is searched in steps of 2. Near white means more than 0.9 in each channel,
    // that is 230 or more of 255.
    bool whiteFound = false;
    for (int dx = -60; dx <= 60 && !whiteFound; dx += 2) {
        for (int dy = -20; dy <= 20 && !whiteFound; dy += 2) {
            Color c = img.At(static_cast<int>(t.x) + dx, static_cast<int>(t.y) + dy);
            whiteFound = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    }
    EXPECT_TRUE(whiteFound) << "the 3D title is drawn";
    EXPECT_GT(Renderer::GetDrawCalls(), 0);
}

TEST_F(RenderSmokeTest, WavingTubeChangesBetweenFramesAndTheRestStays) {
    LoadDemo();
    // Flying sparks would change pixels too. With them off, a difference inside the tube's box can
    // be put down to the tube.
    GameObject::Find("Sparks")->SetActive(false);
    Image a = Shot("wave-a");
    Frames(30);
    Image b = Shot("wave-b");
    // Count changed pixels inside the tube's screen box and at the box.
    auto* tube = GameObject::Find("Tentacle")->GetComponent<SkinnedMeshRenderer>();
    // The bounds start inside out, so the first bone sets both corners and later ones widen them.
    // For bones at (200, 300) and (260, 280) the box becomes (200, 280) to (260, 300).
    Vector2 lo(1e9f), hi(-1e9f);
    for (Transform* bone : tube->GetBones()) {
        Vector2 s = ScreenOf(bone->GetPosition());
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    // Bones are mere points while the tube has thickness, and they are measured after the second
    // shot while the first shows an older pose. The margin of 30 pixels on each side makes room
    // for both.
    int changed = 0;
    for (int y = static_cast<int>(lo.y) - 30; y <= static_cast<int>(hi.y) + 30; ++y) {
        for (int x = static_cast<int>(lo.x) - 30; x <= static_cast<int>(hi.x) + 30; ++x) {
            // The comparison adds 1 for a changed pixel and 0 otherwise. The limit of 0.1 is well
            // above rounding noise, so the count stands for visible motion.
            changed += ColorDistance(a.At(x, y), b.At(x, y)) > 0.1f;
        }
    }
    EXPECT_GT(changed, 200);
    Vector2 box = ScreenOf(GameObject::Find("Box")->GetTransform().GetPosition());
    // The counterpart to the count above: the box has no business moving, so its centre must keep
    // its colour. Without this check a picture that changed everywhere would pass.
    EXPECT_LT(ColorDistance(a.At(static_cast<int>(box.x), static_cast<int>(box.y)),
                            b.At(static_cast<int>(box.x), static_cast<int>(box.y))),
              0.02f);
}

TEST_F(RenderSmokeTest, ParticleBurstShowsAtTheEmitter) {
    LoadDemo();
    GameObject* sparks = GameObject::Find("Sparks");
    // Both shots are taken with no Frames call between them, so camera and scene stand still and
    // the emitter's sparks are the one thing that differs.
    sparks->SetActive(false);
    Image before = Shot("sparks-off");
    sparks->SetActive(true);  // plays on enable: the burst sits at the emitter this frame
    Image after = Shot("sparks-on");
    Vector2 s = ScreenOf(sparks->GetTransform().GetPosition());
    EXPECT_GT(ColorDistance(before.At(static_cast<int>(s.x), static_cast<int>(s.y)),
                            after.At(static_cast<int>(s.x), static_cast<int>(s.y))),
              0.1f);
}

TEST_F(RenderSmokeTest, ManyRenderersShareFewDrawCalls) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->GetTransform().SetPosition({0, 8, -20});
    camGo->GetTransform().LookAt(Vector3(0, 0, 10));
    // A grid of 20 columns and 10 rows: box 0 stands at x = -10, z = 0 and box 199 at x = 9, z =
    // 18. The edge length cycles through 0.4, 0.6, 0.8, 1.0 and 1.2, so equal sizes cannot be what
    // lets them share a draw.
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("Box");
        go->GetTransform().SetPosition(
            {static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 2.0f});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMaterial("Crate");
        r->SetMesh("box",
                   {Vector3(0.4f + static_cast<float>(i % 5) * 0.2f), 24, 0.1f});  // sizes share one mesh
    }
    for (int i = 0; i < 30; ++i) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform().SetPosition({static_cast<float>(i % 10) - 5.0f, 3.0f, static_cast<float>(i / 10)});
        // Alpha 0.5 makes the sprites see-through, which brings in the back-to-front order that
        // their merging has to respect.
        go->AddComponent<SpriteRenderer>()->SetColor({1, 1, 1, 0.5f});
    }
    for (int i = 0; i < 60; ++i) {
        auto* go = GameObject::Create("Tentacle");
        go->GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10) * 3.0f});
        // The bones below are chained along local z; a quarter turn about x swings that chain into
        // the vertical.
        go->GetTransform().SetRotation(Euler(-90, 0, 0));
        auto* tube = go->AddComponent<SkinnedMeshRenderer>();
        tube->SetMaterial("Tentacle");
        Transform* parent = &go->GetTransform();
        // Each bone becomes the parent of the next, so the 20 bones form one chain: 19 steps of
        // 0.15 make it 2.85 long. The first sits on the object itself. SetParent comes before
        // SetLocalPosition, so the offset is set relative to the new parent.
        for (int b = 0; b < 20; ++b) {
            auto* bone = GameObject::Create("Bone");
            bone->GetTransform().SetParent(parent, false);
            bone->GetTransform().SetLocalPosition({0, 0, b == 0 ? 0.0f : 0.15f});
            parent = &bone->GetTransform();
        }
    }
    Frames(1);
    Image img = Shot("crowd");
    // Shadow pass and colour pass: one instanced call each for the boxes and for the tubes, and
    // the sprites, back to front with nothing between them, merge into one call.
    EXPECT_LE(Renderer::GetDrawCalls(), 5);
    // Boxes, tubes and sprites need a draw each even in a frame without a shadow pass. The lower
    // bound catches a frame that met the upper one by leaving something out.
    EXPECT_GE(Renderer::GetDrawCalls(), 3);
    // Few draw calls must not mean little drawn: the limit amounts to an average of 100 triangles
    // for each of the 60 tubes.
    EXPECT_GT(Renderer::GetStats().triangles, 60 * 100);
}

TEST_F(RenderSmokeTest, OverlayListsDrawOverTheSceneInOrder) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>()->SetBackgroundColor({0, 0, 1, 1});
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    uint32_t tex = Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, red);
    ASSERT_NE(tex, 0u);
    // The texture starts red and is turned green before the renderer restarts. The green expected
    // at (120, 120) thus shows two things: the id stays valid across Shutdown and Initialize, and
    // the update was kept, not the first content.
    Renderer::UpdateTexture(tex, 0, 0, 1, 1, green);
    // A new context gets the texture back as last updated.
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::Initialize());
    // Appends one rectangle to the list as four vertices, six indices and one command. Corners run
    // lo, lower right, hi, upper left, and the triangles 0-1-2 and 0-2-3 share the diagonal from
    // lo to hi.
    auto rect = [](DrawList2D& l, Vector2 lo, Vector2 hi, Color c, uint32_t texture,
                   Vector4 shape = Vector4(0)) {
        // Taken before the vertices are added, since indices count from the start of the whole
        // list. A second rectangle in the same list gets base 4 and the indices 4, 5, 6, 4, 6, 7.
        uint32_t base = static_cast<uint32_t>(l.vertices.size());
        Vector2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        for (Vector2 p : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
            Vertex2D v;
            v.position = p;
            // With a shape set, uv carries the distance from the centre in pixels instead of a
            // texture coordinate: for the rectangle from 200 to 300, the corner lo gets (-50, -50)
            // and halfSize is (50, 50). Without one, the middle of the texture is sampled
            // throughout.
            v.uv = shape.x > 0 ? p - center : Vector2(0.5f);
            v.color = c;
            v.shape = shape;
            v.halfSize = half;
            l.vertices.push_back(v);
        }
        uint32_t first = static_cast<uint32_t>(l.indices.size());
        l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        l.commands.push_back({texture, false, first, 6});
    };
    // The callbacks run inside RenderFrame and capture rect and tex by reference, so both passes
    // have to be removed before these locals go out of scope.
    int first = Renderer::AddOverlayPass([&](DrawList2D& l) {
        rect(l, {0, 0}, {100, 100}, Color(1, 0, 0, 1), 0);
    });
    int second = Renderer::AddOverlayPass([&](DrawList2D& l) {
        rect(l, {50, 50}, {150, 150}, Color::White(), tex);
        rect(l, {200, 200}, {300, 300}, Color(1, 1, 0, 1), 0, Vector4(1, 30, 1, 0));  // rounded
    });
    Image img = Shot("overlay");
    EXPECT_LT(ColorDistance(img.At(20, 20), Color(1, 0, 0)), 0.05f);
    EXPECT_LT(ColorDistance(img.At(120, 120), Color(0, 1, 0)), 0.05f);
    // The first square covers 0 to 100 and the second 50 to 150, so (75, 75) lies in both, while
    // (20, 20) and (120, 120) lie in one each. The same numbers serve as vertex positions and for
    // Image::At, so overlay pixels count from the bottom left too.
    EXPECT_LT(ColorDistance(img.At(75, 75), Color(0, 1, 0)), 0.05f) << "the later pass draws on top";
    EXPECT_LT(ColorDistance(img.At(250, 250), Color(1, 1, 0)), 0.05f);
    // The point is inside the rectangle's bounds but two pixels from its corner. The camera's blue
    // must show there, whereas a plain rectangle would give yellow.
    EXPECT_LT(ColorDistance(img.At(202, 202), Color(0, 0, 1)), 0.05f) << "the rounded corner is cut";
    EXPECT_LT(ColorDistance(img.At(400, 400), Color(0, 0, 1)), 0.05f);
    Renderer::RemoveOverlayPass(first);
    Renderer::RemoveOverlayPass(second);
    Renderer::DestroyTexture(tex);
}

TEST_F(RenderSmokeTest, TransparentThingsBlendBackToFront) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    // Made nearest first, so drawing in creation order would put the far one on top.
    auto sprite = [](const char* name, float z, Color c) {
        auto* go = GameObject::Create(name);
        go->GetTransform().SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetColor(c);
        s->SetSize({4, 4});
    };
    sprite("Near", 5, {1, 0, 0, 0.8f});
    sprite("Far", 8, {0, 0, 1, 0.8f});
    Image img = Shot("blend");
    Color c = img.At(kWidth / 2, kHeight / 2);
    // Blue at 0.8 over black leaves 0.8 blue; red at 0.8 over that gives red 0.8 and blue 0.8 x
    // 0.2 = 0.16. In the wrong order the two values would change places, and both limits would
    // fail.
    EXPECT_GT(c.r, 0.7f);
    EXPECT_LT(c.b, 0.3f);
    EXPECT_GT(c.b, 0.05f) << "the far sprite shows through";
}

TEST_F(RenderSmokeTest, GradingShowsTheSkyAndLitSurfacesAlike) {
    auto* camGo = GameObject::Create("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetBackgroundColor({0.8f, 0.2f, 0.2f, 1});
    // Zero saturation turns a colour into a grey, so green and blue must come out equal. The tint
    // then halves red alone, which is what the last two checks look for.
    cam->SetGradeSaturation(0.0f);
    cam->SetGradeContrast(1.2f);
    cam->SetGradeTint({0.5f, 1.0f, 1.0f, 1});
    // The lambda is called on the spot and hands the finished material to the library. Being
    // unlit, its colour reaches the grading unchanged by light, so the expected pixel can be
    // worked out from the colour alone.
    MaterialLibrary::Add([] {
        Material m;
        m.name = "GradeProbe";
        m.color = {0.2f, 0.9f, 0.4f, 1};
        m.unlit = true;
        return m;
    }());
    auto* quad = GameObject::Create("Probe");
    quad->GetTransform().SetPosition({0, 0, 5});
    auto* r = quad->AddComponent<MeshRenderer>();
    r->SetMesh("quad", {Vector3(2, 2, 1)});
    r->SetMaterial("GradeProbe");
    Image img = Shot("grade");
    const Color sky = img.At(4, 4), probe = img.At(kWidth / 2, kHeight / 2);
    // Camera::Grade computes on the CPU what the shaders do on the GPU. A change to the formula in
    // one place without the other shows up here, for the background and for a mesh.
    EXPECT_LT(ColorDistance(sky, cam->Grade(cam->GetBackgroundColor())), 0.03f);
    EXPECT_LT(ColorDistance(probe, cam->Grade({0.2f, 0.9f, 0.4f, 1})), 0.03f);
    EXPECT_LT(std::abs(probe.g - probe.b), 0.02f) << "grey before the tint";
    EXPECT_LT(probe.r, probe.g * 0.6f) << "the tint takes red away";
}

TEST_F(RenderSmokeTest, TubesOutsideTheViewAreNotDrawn) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>();
    // With shadows off there is no second pass that could add the tube's triangles, so the counts
    // below are those of the colour pass.
    GameObject::Create("Sun")->AddComponent<Light>()->SetShadows(false);
    auto* go = GameObject::Create("Tentacle");
    go->GetTransform().SetPosition({0, 0, 6});
    auto* tube = go->AddComponent<SkinnedMeshRenderer>();
    Transform* parent = &go->GetTransform();
    for (int b = 0; b < 8; ++b) {
        auto* bone = GameObject::Create("Bone");
        bone->GetTransform().SetParent(parent, false);
        bone->GetTransform().SetLocalPosition({0, 0, b == 0 ? 0.0f : 0.3f});
        parent = &bone->GetTransform();
    }
    Frames(1);
    Shot("tube-in-view");
    int64_t inView = Renderer::GetStats().triangles;
    // Three indices make a triangle. In view and near, the tube must be drawn at least as finely
    // as the mesh built from its own parameters.
    EXPECT_GE(inView, static_cast<int64_t>(
                          MeshPrimitives::BuildSkinnedTube(tube->GetTubeParams()).indices.size() / 3));
    // Half a turn puts the tube, 6 units ahead before, behind the camera. It is the one mesh in
    // the scene, so the count must drop to exactly 0.
    camGo->GetTransform().SetRotation(Euler(0, 180, 0));
    Shot("tube-behind");
    EXPECT_EQ(Renderer::GetStats().triangles, 0);
    // Far away the tube is a few pixels thick and is drawn coarse.
    camGo->GetTransform().SetPosition({0, 0, -300});
    // The half turn has to be undone, or the tube would still be behind the camera and the count
    // would be 0 for the wrong reason.
    camGo->GetTransform().SetRotation(Identity());
    Shot("tube-far");
    // The coarse form is the mesh that GetShadowMesh returns, so the exact count tells which of
    // the two was drawn. The next check makes sure that they really differ: the coarse one must
    // have less than half the indices.
    EXPECT_EQ(Renderer::GetStats().triangles,
              static_cast<int64_t>(tube->GetShadowMesh()->indices.size() / 3));
    EXPECT_LT(tube->GetShadowMesh()->indices.size(), tube->GetMesh()->indices.size() / 2);
}

// Phones run OpenGL ES 3.0: the same shaders must compile there (Mesa offers ES contexts too).
TEST_F(RenderSmokeTest, DemoSceneDrawsOnOpenGlEs3) {
    Renderer::Shutdown();
    // Destroys the old context before the new one is made. The assignment alone would do it the
    // other way round, with both alive for a while.
    m_Context.reset();
    m_Context = std::make_unique<OffscreenContext>(kWidth, kHeight, true);
    if (!m_Context->IsValid())
        GTEST_SKIP() << "no OpenGL ES 3.0 context (" << m_Context->GetError() << ")";
    ASSERT_TRUE(Renderer::Initialize()) << "the panels' shader compiles as GLSL ES 3.00";
    // Guards against a context that is valid but not an ES one, with which the rest of the test
    // would pass without trying the ES shaders.
    ASSERT_TRUE(LogHas("Renderer: OpenGL ES 3."));
    LoadDemo();
    Image img = Shot("demo-gles");
    ASSERT_EQ(img.width, kWidth);
    Vector2 box = ScreenOf(GameObject::Find("Box")->GetTransform().GetPosition());
    EXPECT_GT(ColorDistance(img.At(static_cast<int>(box.x), static_cast<int>(box.y)),
                            Camera::GetMain()->GetBackgroundColor()),
              0.25f);
    EXPECT_GT(Renderer::GetDrawCalls(), 3);
}

// Before its second frame the device draws every program once, covering no pixel, so that a
// level's first frame does not wait for the driver to finish them all. That must leave no trace:
// the same scene drawn again is the same picture, and a tube that first shows after it (the boot's
// panel frames have none) looks as it does on a device that never warmed up; on both contexts.
TEST_F(RenderSmokeTest, TheWarmUpBeforeTheSecondFrameLeavesNoTrace) {
    // Counts the pixels of the full 540 x 960 frame that differ by more than 0.02, about five
    // 8-bit steps over the three channels, so the smallest rounding differences do not count.
    auto differing = [](const Image& a, const Image& b) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                n += ColorDistance(a.At(x, y), b.At(x, y)) > 0.02f;
        }
        return n;
    };
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES 3" : "OpenGL 3.3");
        Renderer::Shutdown();
        m_Context.reset();
        m_Context = std::make_unique<OffscreenContext>(kWidth, kHeight, gles);
        if (!m_Context->IsValid())
            continue;  // no GLES context here; DemoSceneDrawsOnOpenGlEs3 says so
        ASSERT_TRUE(Renderer::Initialize());
        LoadDemo();
        // Sparks are switched off and no Frames call follows until the next context, so the scene
        // stands still. What differs between the shots then comes from the device or from
        // switching the tube on.
        GameObject::Find("Sparks")->SetActive(false);
        GameObject* tube = GameObject::Find("Tentacle");
        tube->SetActive(false);
        const std::string tag = gles ? "gles" : "gl";
        const Image first = Shot("warm-first-" + tag);
        const Image second = Shot("warm-second-" + tag);
        EXPECT_EQ(differing(first, second), 0) << "pixels the warm-up changed";
        tube->SetActive(true);
        const Image warmed = Shot("warm-tube-" + tag);
        // The restart yields a device with no frame behind it. Its first shot shows the tube
        // before any warm-up, as the reference for the picture taken by the warmed-up device.
        Renderer::Shutdown();
        ASSERT_TRUE(Renderer::Initialize());
        const Image cold = Shot("cold-tube-" + tag);
        // Without this the next check could pass with no tube in either picture. More than 200
        // pixels must change between the shot without the tube and the one with it.
        EXPECT_GT(differing(second, cold), 200) << "the tube is in the picture";
        EXPECT_EQ(differing(warmed, cold), 0) << "pixels where the warmed-up device draws the tube otherwise";
        EXPECT_EQ(LogErrors(), 0) << "every program builds and draws";
    }
}

// A device keeps its programs in the data folder; the next one takes them from there instead of
// compiling, and one whose file was damaged is compiled again and kept anew. The pictures agree.
TEST_F(RenderSmokeTest, TheNextDeviceTakesKeptProgramsAndCompilesADamagedOneAgain) {
    LoadDemo();
    GameObject::Find("Sparks")->SetActive(false);
    const Image compiled = Shot("programs-compiled");
    // The first device must report that it took nothing from the cache, as only then is its
    // picture one from freshly compiled programs. If the line is missing, there is nothing to
    // compare and the test is skipped.
    if (!LogHas("0 of 6 programs from the shader cache"))
        GTEST_SKIP() << "this driver hands out no program binaries";
    // Starts a new device on the unchanged scene, then checks what it logged about the cache and
    // that its picture matches the compiled one. It is called three times, and the order matters:
    // a run depends on the files that the run before it left.
    auto next = [&](const std::string& name, const std::string& expected) {
        // The first and the third run expect the same line. Were the log not emptied, the line of
        // the first would satisfy the check of the third.
        Log::ClearCaptured();
        Renderer::Shutdown();
        EXPECT_TRUE(Renderer::Initialize());
        const Image img = Shot(name);
        EXPECT_TRUE(LogHas(expected)) << name;
        int differing = 0;
        // Every second pixel in both directions is enough to notice a wrong program and cuts the
        // comparisons to 270 x 480 = 129,600.
        for (int y = 0; y < kHeight; y += 2) {
            for (int x = 0; x < kWidth; x += 2)
                differing += ColorDistance(img.At(x, y), compiled.At(x, y)) > 0.02f;
        }
        EXPECT_EQ(differing, 0) << name;
        EXPECT_EQ(LogErrors(), 0) << name;
    };
    next("programs-kept", "6 of 6 programs from the shader cache");

    const std::string mesh = Application::GetPersistentDataPath() + "/shader-cache/mesh.bin";
    {
        // Opening for reading and writing keeps the content, where writing alone would empty the
        // file. One byte near the end is replaced, so the length stays the same and the damage has
        // to be noticed from the content. The block closes the file, and so flushes it, before the
        // next device looks at it.
        std::fstream file(mesh, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open()) << mesh;
        file.seekp(-3, std::ios::end);
        file.put('\x5a');
    }
    next("programs-one-damaged", "5 of 6 programs from the shader cache");
    // The damage is reported in the log by the program's name, yet next has just checked that no
    // error was logged: a bad cache file is a case to recover from.
    EXPECT_TRUE(LogHas("the kept mesh program"));
    next("programs-kept-again", "6 of 6 programs from the shader cache");
}

// The null device is handed the same built frame as the GL device, so a headless run reports
// what a window would draw.
TEST_F(RenderSmokeTest, TheNullDeviceCountsWhatTheGlDeviceDraws) {
    LoadDemo();
    // Two squares of one state that continue each other's indices: one merged draw.
    int overlay = Renderer::AddOverlayPass([](DrawList2D& l) {
        for (float y : {10.0f, 60.0f}) {
            uint32_t base = static_cast<uint32_t>(l.vertices.size());
            for (Vector2 p : {Vector2(10, y), Vector2(200, y), Vector2(200, y + 40), Vector2(10, y + 40)}) {
                Vertex2D v;
                v.position = p;
                v.color = Color(1, 0, 0, 1);
                l.vertices.push_back(v);
            }
            uint32_t first = static_cast<uint32_t>(l.indices.size());
            l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            l.commands.push_back({0, false, first, 6});
        }
    });
    Renderer::RenderFrame(kWidth, kHeight);
    // Copied before the restart, since GetStats will then describe the null device's frame. Scene
    // and overlay stay as they are, so both devices get the same input.
    const RenderStats gl = Renderer::GetStats();
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::InitializeNull());
    Renderer::RenderFrame(kWidth, kHeight);
    const RenderStats counted = Renderer::GetStats();
    Renderer::RemoveOverlayPass(overlay);
    // Two empty frames would agree as well; this makes sure that the GL device had something to
    // count.
    EXPECT_GT(gl.drawCalls, 3);
    EXPECT_EQ(counted.drawCalls, gl.drawCalls);
    EXPECT_EQ(counted.batches, gl.batches);
    EXPECT_EQ(counted.instances, gl.instances);
    EXPECT_EQ(counted.triangles, gl.triangles);
    // Batches count the scene and leave the overlay out. Two unmerged squares would make the
    // difference 2.
    EXPECT_EQ(counted.drawCalls, counted.batches + 1)
        << "the overlay's two squares are one draw, not a batch";
}

// Small meshes of different shapes and materials that share the white texture are moved into
// the world on the CPU and drawn as one; each keeps its place and its material's colour.
TEST_F(RenderSmokeTest, SmallMeshesOfDifferentShapesAndMaterialsAreOneDraw) {
    auto* camGo = GameObject::Create("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetBackgroundColor({0, 0, 0, 1});
    camGo->GetTransform().SetPosition({0, 0, -10});
    // One mesh of the merged draw. The colours differ from one another and from the black
    // background, so a piece that was lost, misplaced or given its neighbour's material shows at
    // its own spot.
    struct Piece {
        const char* mesh;
        Color color;
        Vector3 at;
    };
    const Piece pieces[] = {{"box", {1, 0, 0, 1}, {-3, 0, 0}},
                            {"sphere", {0, 1, 0, 1}, {0, 0, 0}},
                            {"cylinder", {0, 0, 1, 1}, {3, 0, 0}},
                            {"box", {1, 1, 0, 1}, {0, 3, 0}}};
    int n = 0;
    for (const Piece& p : pieces) {
        Material m;
        m.name = "Flat" + std::to_string(n++);
        m.color = p.color;
        m.unlit = true;
        MaterialLibrary::Add(m);
        auto* go = GameObject::Create(m.name);
        go->GetTransform().SetPosition(p.at);
        // The turn makes the merge apply the whole transform of a piece, not just its position.
        go->GetTransform().SetRotation(Euler(0, 30, 0));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(p.mesh, {Vector3(1.5f), 24, 0.1f});
        r->SetMaterial(m.name);
    }
    Frames(1);
    Image img = Shot("merged");
    EXPECT_EQ(Renderer::GetDrawCalls(), 1);
    // Four instances in one draw: the count still goes by members, although they were merged into
    // one mesh.
    EXPECT_EQ(Renderer::GetStats().instances, 4);
    for (const Piece& p : pieces) {
        Vector2 at = ScreenOf(p.at);
        EXPECT_LT(ColorDistance(img.At(static_cast<int>(at.x), static_cast<int>(at.y)), p.color), 0.05f)
            << p.mesh << " at " << p.at.x << ", " << p.at.y;
    }
}

// Meshes of one pattern in ten colours are one draw, one texture for them all (a plain mesh is
// another draw). Each box shows its own second colour and the pattern's white: when the first
// box alone is drawn, when all are, and after the library gives one of them another colour.
TEST_F(RenderSmokeTest, PatternedMeshesShareADrawAndEachShowsItsPattern) {
    GameObject::Create("MainCamera")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    const Color colors[] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1},    {1, 1, 0, 1},    {0, 1, 1, 1},
                            {1, 0, 1, 1}, {0, 0, 0, 1}, {0.5f, 0, 1, 1}, {1, 0.5f, 0, 1}, {0, 0.5f, 0, 1}};
    auto pattern = [](int i, const Color& c) {
        Material m;
        m.name = "Pattern" + std::to_string(i);
        m.pattern = "checker";
        m.patternColor = c;
        m.unlit = true;
        return m;
    };
    std::vector<MeshRenderer*> boxes;
    std::vector<Vector3> places;
    for (int i = 0; i < 10; ++i) {
        MaterialLibrary::Add(pattern(i, colors[i]));
        auto* go = GameObject::Create("Box");
        // Two rows of five, 1.6 apart, with boxes 1.3 wide, so there is a gap between neighbours.
        // Box 7 has i % 5 = 2 and stands at x = 0, y = -1.
        places.emplace_back(-3.2f + static_cast<float>(i % 5) * 1.6f, i < 5 ? 1.0f : -1.0f, 12.0f);
        go->GetTransform().SetPosition(places.back());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh("box", {Vector3(1.3f)});
        r->SetMaterial("Pattern" + std::to_string(i));
        // Just the first box is visible at the start, so the other nine patterns join later, when
        // one pattern has already been drawn.
        r->SetEnabled(i == 0);
        boxes.push_back(r);
    }
    Material plain;
    plain.name = "PlainGrey";
    plain.color = {0.5f, 0.5f, 0.5f, 1};
    plain.unlit = true;
    MaterialLibrary::Add(plain);
    auto* grey = GameObject::Create("Plain");
    grey->GetTransform().SetPosition({0, 3.5f, 12});
    auto* greyBox = grey->AddComponent<MeshRenderer>();
    greyBox->SetMesh("box", {Vector3(1.8f)});
    greyBox->SetMaterial(plain.name);

    // The colours inside a box's square on screen: its pattern's colour and white.
    auto shows = [&](const Image& img, const Vector3& at, const Color& c) {
        const Vector2 centre = ScreenOf(at);
        bool own = false, white = false;
        for (int dy = -16; dy <= 16; dy += 2) {
            for (int dx = -16; dx <= 16; dx += 2) {
                const Color p = img.At(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
                own = own || ColorDistance(p, c) < 0.1f;
                white = white || ColorDistance(p, Color::White()) < 0.1f;
            }
        }
        return own && white;
    };
    // A change and the name to report it by. The steps build on one another: the boxes enabled in
    // the second are still visible in the third.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"one pattern", [] {}},
        {"ten patterns",
         [&] {
             for (MeshRenderer* r : boxes)
                 r->SetEnabled(true);
         }},
        {"the first pattern changes colour",
         [&] {
             // Adds a material under a name that exists already. The box is not told, so its new
             // colour must come from the library entry that it refers to by name.
             MaterialLibrary::Add(pattern(0, {0.5f, 0.25f, 0, 1}));
         }},
    };
    for (const Step& step : steps) {
        step.change();
        Image img = Shot("patterns");
        // One draw for the patterned boxes, be it one or ten, and one for the plain box.
        EXPECT_EQ(Renderer::GetDrawCalls(), 2) << step.what;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i]->IsEnabled())
                continue;
            // Read from the library at this moment, so that after the last step box 0 is expected
            // in its new colour.
            const Color want = MaterialLibrary::Get("Pattern" + std::to_string(i)).patternColor;
            EXPECT_TRUE(shows(img, places[i], want)) << step.what << ": box " << i;
        }
        // Were the plain box drawn with the pattern's texture, checks would show in place of its
        // even grey.
        EXPECT_LT(ColorDistance(img.At(static_cast<int>(ScreenOf({0, 3.5f, 12}).x),
                                       static_cast<int>(ScreenOf({0, 3.5f, 12}).y)),
                                plain.color),
                  0.05f)
            << step.what << ": the plain box samples no pattern";
    }
}

// Merged scenery is kept from frame to frame: standing still it is not moved into the world
// again, and a member that moves, changes material, is hidden, destroyed or shown again is drawn
// as it now is in the very next frame.
TEST_F(RenderSmokeTest, MergedMeshesAreKeptUntilAMemberChanges) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    camGo->GetTransform().SetPosition({0, 0, -10});
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, magenta{1, 0, 1, 1},
        black{0, 0, 0, 1};
    const Color colors[] = {red, green, blue, yellow, magenta};
    // Five materials for four pieces: the fifth, magenta, is kept back for the step in which the
    // sphere changes its material.
    for (int i = 0; i < 5; ++i) {
        Material m;
        m.name = "Kept" + std::to_string(i);
        m.color = colors[i];
        m.unlit = true;
        MaterialLibrary::Add(m);
    }
    const char* meshes[] = {"box", "sphere", "cylinder", "box"};
    const Vector3 places[] = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("Kept" + std::to_string(i));
        go->GetTransform().SetPosition(places[i]);
        go->GetTransform().SetRotation(Euler(0, 30, 0));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(meshes[i], {Vector3(1.5f), 24, 0.1f});
        r->SetMaterial("Kept" + std::to_string(i));
        pieces.push_back(go);
    }
    // The first frame has to move all four pieces into the world. Drawing it here lets the first
    // step expect that nothing is moved.
    Shot("kept-warm");
    // A change, the number of members it may cost to move again, and the colours then expected at
    // some world positions. The changes add up, so later steps still expect the red box at its
    // lowered place.
    struct Step {
        const char* what;
        std::function<void()> change;
        int64_t moved;  // members moved into the world again
        std::vector<std::pair<Vector3, Color>> expect;
    };
    const Step steps[] = {
        {"nothing changes",
         [] {},
         0,
         {{places[0], red}, {places[1], green}, {places[2], blue}, {places[3], yellow}}},
        {"the red box moves down",
         [&] {
             pieces[0]->GetTransform().SetPosition({-3, -3, 0});
         },
         1,
         {{places[0], black}, {{-3, -3, 0}, red}, {places[1], green}}},
        {"the sphere takes another material",
         [&] { pieces[1]->GetComponent<MeshRenderer>()->SetMaterial("Kept4"); },
         1,
         {{places[1], magenta}}},
        {"the cylinder is hidden",
         [&] { pieces[2]->GetComponent<MeshRenderer>()->SetEnabled(false); },
         0,
         {{places[2], black}, {{-3, -3, 0}, red}, {places[1], magenta}}},
        {"the yellow box is destroyed",
         [&] { Destroy(pieces[3]); },
         0,
         {{places[3], black}, {places[1], magenta}}},
        {"the cylinder is shown again",
         [&] { pieces[2]->GetComponent<MeshRenderer>()->SetEnabled(true); },
         1,
         {{places[2], blue}, {{-3, -3, 0}, red}}},
    };
    int n = 0;
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        Image img = Shot("kept-" + std::to_string(n++));
        EXPECT_EQ(Renderer::GetDrawCalls(), 1) << step.what;
        // The picture alone cannot tell kept geometry from geometry rebuilt in each frame. This
        // count can: a full rebuild would report the number of visible members.
        EXPECT_EQ(Renderer::GetStats().mergedMoved, step.moved) << step.what;
        for (const auto& [at, color] : step.expect) {
            const Vector2 s = ScreenOf(at);
            EXPECT_LT(ColorDistance(img.At(static_cast<int>(s.x), static_cast<int>(s.y)), color), 0.05f)
                << step.what << ": at " << at.x << ", " << at.y;
        }
    }
}

// Transparent things of one state are one draw when nothing drawn between them covers them on
// screen; one that covers keeps them apart, and the nearer still blends over the farther.
TEST_F(RenderSmokeTest, TransparentRunsJoinUnlessSomethingBetweenCoversThem) {
    auto* camGo = GameObject::Create("MainCamera");
    camGo->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    auto sprite = [](Vector3 at, Color c) {
        auto* go = GameObject::Create("Sprite");
        go->GetTransform().SetPosition(at);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetColor(c);
        s->SetSize({2, 2});
    };
    // A see-through box is drawn by another program, so no sprite run can take it in.
    Material glass;
    glass.name = "BetweenGlass";
    glass.color = {0, 0, 1, 0.8f};
    glass.transparent = true;
    glass.unlit = true;
    MaterialLibrary::Add(glass);
    GameObject* between = GameObject::Create("Between");
    // In depth the box, at 10, lies between the sprites at 12 and 8, but on screen it stands above
    // them. Strict back-to-front order would need three draws; as the box covers neither sprite,
    // they may be joined.
    between->GetTransform().SetPosition({0, 3, 10});
    auto* box = between->AddComponent<MeshRenderer>();
    box->SetMesh("box", {Vector3(2.0f, 2.0f, 0.2f)});
    box->SetMaterial(glass.name);
    sprite({-3, 0, 12}, {1, 0, 0, 0.8f});
    sprite({3, 0, 8}, {1, 0, 0, 0.8f});
    Shot("transparent-apart");
    EXPECT_EQ(Renderer::GetDrawCalls(), 2) << "the two red ones are one draw";

    between->GetTransform().SetPosition({3, 0, 10});  // now behind the near red one
    Image img = Shot("transparent-covered");
    // The box now lies under the near sprite, which must therefore follow it. The far sprite can
    // no longer share a draw with the near one, hence three.
    EXPECT_EQ(Renderer::GetDrawCalls(), 3);
    Vector2 at = ScreenOf(Vector3(3, 0, 8));
    Color c = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
    // Seen from the origin, the line through (3, 0, 8) passes x = 3.75 at z = 10, within the box's
    // span of 2 to 4, so blue is behind this pixel. Red drawn last gives 0.8; drawn before the
    // blue it would drop to about 0.16.
    EXPECT_GT(c.r, 0.7f) << "the near red one is drawn last";
    EXPECT_GT(c.b, 0.05f) << "the blue one shows through";
}

// Added light (sparks) and sprites blended by alpha share one draw even where they cover each
// other, and each still blends as its own kind, in back-to-front order, over a grey sky:
// alpha red 0.8 over grey is (0.84, 0.04, 0.04); blue 0.5 added to grey is (0.2, 0.2, 0.7).
TEST_F(RenderSmokeTest, AddedAndBlendedSpritesShareADrawInTheirOrder) {
    struct Layer {
        Color color;
        bool additive;
    };
    const Layer red{{1, 0, 0, 0.8f}, false}, blue{{0, 0, 1, 0.5f}, true};
    struct Case {
        const char* what;
        Layer far, near;
        Color seen;
    };
    // In the first case 0.5 is added to the 0.04 blue left by red. In the second, red keeps a
    // fifth of the 0.7 blue, which is 0.14. In the third, 0.2 + 0.5 + 0.5 = 1.2 is cut off at 1.0.
    // The first two use the same layers, so they differ by order alone.
    const Case cases[] = {
        {"blue added over red", red, blue, {0.84f, 0.04f, 0.54f, 1}},
        {"red blended over added blue", blue, red, {0.84f, 0.04f, 0.14f, 1}},
        {"blue added over added blue", blue, blue, {0.2f, 0.2f, 1.0f, 1}},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> made = {GameObject::Create("MainCamera")};
        made[0]->AddComponent<Camera>()->SetBackgroundColor({0.2f, 0.2f, 0.2f, 1});
        // The far layer is made first at 12 and the near one at 8. Both lie on the camera's axis,
        // so they overlap at the sampled point.
        float z = 12.0f;
        for (const Layer& l : {c.far, c.near}) {
            auto* go = made.emplace_back(GameObject::Create("Sprite"));
            go->GetTransform().SetPosition({0, 0, z});
            auto* s = go->AddComponent<SpriteRenderer>();
            s->SetColor(l.color);
            s->SetSize({3, 3});
            s->SetAdditive(l.additive);
            z -= 4.0f;
        }
        Image img = Shot("added-and-blended");
        EXPECT_EQ(Renderer::GetDrawCalls(), 1) << c.what;
        const Vector2 at = ScreenOf(Vector3(0, 0, 8));
        const Color got = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_LT(ColorDistance(got, c.seen), 0.04f)
            << c.what << ": " << got.r << ", " << got.g << ", " << got.b;
        // The cases share one scene. The camera and the sprites have to go before the next case
        // makes its own, or old layers would blend into its picture and add to its count.
        for (GameObject* go : made)
            Destroy(go);
        Frames(1);
    }
}

// Sprites alternating between two textures, with untextured ones between them, are one draw
// and each shows its own; a third texture needs a second draw.
TEST_F(RenderSmokeTest, SpritesOfTwoTexturesAreOneDraw) {
    GameObject::Create("MainCamera")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    const uint8_t green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 255}, red[4] = {255, 0, 0, 255};
    const uint32_t textures[] = {Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, green),
                                 Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, blue),
                                 Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, red)};
    const Color seen[] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    constexpr int kPlain = -1;  // no texture: its colour alone
    const Color plainColor{1, 1, 0, 1};
    // Indices into textures, in drawing order: the sprites are made from far (z = 10) to near (z =
    // 7.5). Neighbours differ in texture, so a draw that breaks at a change of texture would give
    // six.
    const int pattern[] = {0, kPlain, 1, 0, kPlain, 1};
    std::vector<Vector3> places;
    for (int i = 0; i < 6; ++i) {
        auto* go = GameObject::Create("Sprite");
        places.emplace_back(-2.5f + 1.0f * static_cast<float>(i), 0.0f, 10.0f - 0.5f * static_cast<float>(i));
        go->GetTransform().SetPosition(places.back());
        auto* s = go->AddComponent<SpriteRenderer>();
        // The check has to come before the lookup, since kPlain is -1 and no valid index.
        if (pattern[i] == kPlain)
            s->SetColor(plainColor);
        else
            s->SetTextureId(textures[pattern[i]]);
        s->SetSize({0.8f, 0.8f});
    }
    Image img = Shot("sprites-two-textures");
    EXPECT_EQ(Renderer::GetDrawCalls(), 1);
    for (int i = 0; i < 6; ++i) {
        Vector2 at = ScreenOf(places[static_cast<size_t>(i)]);
        const Color want = pattern[i] == kPlain ? plainColor : seen[pattern[i]];
        const Color got = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_LT(ColorDistance(got, want), 0.05f) << "sprite " << i << " at " << at.x << ", " << at.y << ": "
                                                   << got.r << ", " << got.g << ", " << got.b;
    }
    // The nearest sprite, so it is drawn last, with a texture that the first draw does not hold.
    // The others must still fit into a single draw, which makes two.
    auto* third = GameObject::Create("Sprite");
    third->GetTransform().SetPosition({0, 3, 5});
    third->AddComponent<SpriteRenderer>()->SetTextureId(textures[2]);
    Shot("sprites-three-textures");
    EXPECT_EQ(Renderer::GetDrawCalls(), 2);
    for (uint32_t t : textures)
        Renderer::DestroyTexture(t);
}

// Overlay commands that alternate between white and two textures are one draw, and each
// triangle still shows what it samples.
TEST_F(RenderSmokeTest, OverlayCommandsWithTwoTexturesAreOneDraw) {
    GameObject::Create("MainCamera")->AddComponent<Camera>()->SetBackgroundColor({0, 0, 0, 1});
    const uint8_t green[4] = {0, 255, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint32_t greenTex = Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, green);
    const uint32_t blueTex = Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, blue);
    const uint32_t whiteTex = Renderer::CreateTexture(1, 1, TextureFormat::RGBA8, white);
    // An overlay square: its texture, with 0 for none, its vertex colour, and the colour expected
    // on screen, which is the product of the two. White vertices let a texture show as it is, and
    // the white texture shows the vertex colour.
    struct Square {
        uint32_t texture;
        Color color;
        Color seen;
    };
    const Square squares[] = {{0, {1, 0, 0, 1}, {1, 0, 0, 1}},
                              {greenTex, Color::White(), {0, 1, 0, 1}},
                              {0, {1, 1, 0, 1}, {1, 1, 0, 1}},
                              {blueTex, Color::White(), {0, 0, 1, 1}},
                              {greenTex, Color::White(), {0, 1, 0, 1}},
                              {whiteTex, {1, 0, 1, 1}, {1, 0, 1, 1}}};  // a third texture: a second draw
    int overlay = Renderer::AddOverlayPass([&](DrawList2D& l) {
        // Squares are 60 wide and start 80 apart, from x = 10 to x = 410, so the last ends at 470,
        // inside the 540 of the frame. Square i has its centre at x = 40 + 80 i, y = 40, where it
        // is sampled below.
        float x = 10;
        for (const Square& sq : squares) {
            uint32_t base = static_cast<uint32_t>(l.vertices.size());
            for (Vector2 p : {Vector2(x, 10), Vector2(x + 60, 10), Vector2(x + 60, 70), Vector2(x, 70)}) {
                Vertex2D v;
                v.position = p;
                v.uv = Vector2(0.5f);
                v.color = sq.color;
                l.vertices.push_back(v);
            }
            uint32_t first = static_cast<uint32_t>(l.indices.size());
            l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            l.commands.push_back({sq.texture, false, first, 6});
            x += 80;
        }
    });
    Image img = Shot("overlay-two-textures");
    // The callback refers to the local squares, so the pass goes as soon as its frame is drawn.
    // The draw count of that frame can still be read afterwards.
    Renderer::RemoveOverlayPass(overlay);
    EXPECT_EQ(Renderer::GetDrawCalls(), 2);
    for (size_t i = 0; i < std::size(squares); ++i) {
        EXPECT_LT(ColorDistance(img.At(40 + 80 * static_cast<int>(i), 40), squares[i].seen), 0.05f)
            << "square " << i;
    }
    for (uint32_t t : {greenTex, blueTex, whiteTex})
        Renderer::DestroyTexture(t);
}

using NullRendererTest = testing::EngineTest;

TEST_F(NullRendererTest, WithoutInitializeEverythingIsANoOp) {
    // Renderer is static, so this also relies on render tests run earlier in the same process
    // having shut it down.
    ASSERT_FALSE(Renderer::IsInitialized());
    // Ids are handed out without a device as well, distinct and not 0, and missing pixel data is
    // accepted. 0 is kept for failure, as for the texture of width 0 below.
    uint32_t a = Renderer::CreateTexture(4, 4, TextureFormat::R8, nullptr);
    uint32_t b = Renderer::CreateTexture(4, 4, TextureFormat::RGBA8, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(Renderer::CreateTexture(0, 4, TextureFormat::RGBA8, nullptr), 0u);
    // With no device there is no picture to save. The request must end in a log line when the
    // frame is run, and the frame counts no draws.
    Renderer::RequestScreenshot("/nonexistent/dir/shot.png");
    Renderer::RenderFrame(100, 100);
    EXPECT_EQ(Renderer::GetDrawCalls(), 0);
    EXPECT_TRUE(LogHas("Screenshot skipped"));
    Renderer::DestroyTexture(a);
    Renderer::DestroyTexture(b);
}

}  // namespace
}  // namespace engine
