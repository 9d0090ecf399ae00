#include "game/ui/SkinThumbnails.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/DataContral.h"

namespace game {

namespace {

constexpr const char* kPreviewModel = "Avatar/UISkinShow";
// The avatar's first head stage, with its face, stands in for the preview's plain ball.
constexpr const char* kAvatar = "Avatar/Player";
constexpr const char* kFirstHead = "HeadObj/Head/Model/Head0";
// Far below the world and beyond every scene camera's far plane.
const engine::Vector3 kStageOrigin(0.0f, -5000.0f, 0.0f);
// Apart enough that no camera sees its neighbour's model.
constexpr float kSpacing = 40.0f;
const engine::Vector3 kCameraPosition(0.0f, 2.1f, -4.9f);
constexpr float kCameraPitch = 14.0f;
const engine::Vector3 kHeadPosition(0.0f, 1.1f, 0.0f);
constexpr float kHeadScale = 1.08f;
// Turned to the camera, a little to the side so the face reads in three quarters.
constexpr float kHeadYaw = 200.0f;

struct ThumbnailState {
    engine::Ref<SkinThumbnails> stage;
    bool made = false;
    int builds = 0;
};

ThumbnailState& State() {
    static ThumbnailState state;
    return state;
}

bool IsSkinMaterial(const std::string& name) {
    const auto& skins = DataContral::Config.Skins;
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

void SetLayer(engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (engine::Transform* child : t.GetChildren())
        SetLayer(*child, layer);
}

void PutOnFace(engine::Transform& copy) {
    engine::Transform* ball = copy.Find("Player/Head");
    const engine::GameObject* avatar = engine::Resources::Load(kAvatar);
    engine::Transform* head = avatar ? avatar->GetTransform().Find(kFirstHead) : nullptr;
    if (ball == nullptr || head == nullptr)
        return;  // the plain ball still shows the skin
    engine::GameObject* face = engine::Instantiate(head->GetGameObject(), ball->GetParent());
    engine::Transform& f = face->GetTransform();
    f.SetLocalPosition(kHeadPosition);
    f.SetLocalEulerAngles(engine::Vector3(0.0f, kHeadYaw, 0.0f));
    f.SetLocalScale(engine::Vector3(kHeadScale));
    face->SetActive(true);
    ball->GetGameObject().SetActive(false);
}

}  // namespace

std::string SkinThumbnails::GetTextureName(int skin) {
    return "SkinThumb" + std::to_string(skin);
}

bool SkinThumbnails::IsMade() {
    return State().made;
}

bool SkinThumbnails::IsStaging() {
    return static_cast<bool>(State().stage);
}

int SkinThumbnails::GetBuildCount() {
    return State().builds;
}

void SkinThumbnails::Invalidate() {
    State().made = false;
}

void SkinThumbnails::Ensure() {
    ThumbnailState& state = State();
    if (state.made || state.stage)
        return;
    const auto& skins = DataContral::Config.Skins;
    if (skins.empty())
        return;
    engine::GameObject* root = engine::GameObject::Create("SkinThumbnails");
    // A scene change in the frames it is up must not take it down half drawn.
    engine::DontDestroyOnLoad(root);
    root->GetTransform().SetPosition(kStageOrigin);
    SkinThumbnails* stage = root->AddComponent<SkinThumbnails>();
    stage->m_LastFrame = engine::Time::GetFrameCount() + kFramesShown - 1;
    for (size_t i = 0; i < skins.size(); ++i)
        stage->StageSkin(static_cast<int>(i), skins[i]);
    state.stage = stage;
    ++state.builds;
}

void SkinThumbnails::StageSkin(int skin, const std::string& material) {
    const engine::GameObject* model = engine::Resources::Load(kPreviewModel);
    if (model == nullptr) {
        engine::Log::Error(std::string("SkinThumbnails: no preview model '") + kPreviewModel + "'");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*model, &GetTransform());
    engine::Transform& t = copy->GetTransform();
    t.SetLocalPosition(engine::Vector3(kSpacing * static_cast<float>(skin), 0.0f, 0.0f));
    // The cover that hides a locked skin on the win panel has no place on a card.
    if (engine::Transform* cover = t.Find("Progress"))
        cover->GetGameObject().SetActive(false);
    PutOnFace(t);
    for (auto* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (IsSkinMaterial(r->GetMaterial()))
            r->SetMaterial(material);
    }
    for (auto* r : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        if (IsSkinMaterial(r->GetMaterial()))
            r->SetMaterial(material);
    }
    SetLayer(t, kLayer);
    if (auto* camera = t.FindComponent<engine::Camera>("PreviewCamera")) {
        // Back and up from the win panel's close-up, so the whole monster fits a round card.
        camera->GetTransform().SetLocalPosition(kCameraPosition);
        camera->GetTransform().SetLocalEulerAngles(engine::Vector3(kCameraPitch, 0.0f, 0.0f));
        camera->SetTargetTexture(GetTextureName(skin));
        camera->SetCullingMask(1 << kLayer);
    } else {
        engine::Log::Error("SkinThumbnails: the preview model has no 'PreviewCamera'");
    }
    copy->SetActive(true);
}

void SkinThumbnails::Update() {
    // The frame the stage went up in has been drawn once this runs in a later one.
    if (engine::Time::GetFrameCount() <= m_LastFrame)
        return;
    State().made = true;
    engine::Destroy(&GetGameObject());
}

void SkinThumbnails::OnDestroy() {
    if (State().stage.Get() == this)
        State().stage = nullptr;
}

}  // namespace game
