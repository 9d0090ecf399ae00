#include "game/runner/GemSparkle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Where the glint shows as seen from the camera, as fractions of Size: right, up from the gem's
// centre, and out towards the camera (so the stone does not hide it); taken in turn.
constexpr engine::Vector3 kFacets[] = {
    {0.22f, 0.3f, 1.0f}, {-0.25f, 0.15f, 1.0f}, {0.05f, 0.42f, 1.0f}, {-0.12f, -0.05f, 1.0f}};
constexpr int kFacetCount = static_cast<int>(std::size(kFacets));

}  // namespace

void GemSparkle::Awake() {
    engine::GameObject* glint = engine::GameObject::Create("Glint");
    glint->GetTransform().SetParent(&GetTransform(), false);
    auto* r = glint->AddComponent<engine::MeshRenderer>();
    r->SetMesh("star", {engine::Vector3(1.0f, 1.0f, 1.0f)});
    r->SetMaterial("Glint");
    r->SetCastShadows(false);
    r->SetReceiveShadows(false);
    glint->SetActive(false);
    m_Glint = glint;
    // Gems placed side by side flash out of step: the phase comes from where the gem stands,
    // not from the shared random sequence (which would shift every run that follows).
    const engine::Vector3 p = GetTransform().GetPosition();
    m_Clock = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.61f), 1.0f) * Period;
}

void GemSparkle::OnDisable() {
    if (m_Glint)
        m_Glint->SetActive(false);
}

float GemSparkle::GetGlow() const {
    if (Period <= 0.0f || Flash <= 0.0f)
        return 0.0f;
    const float t = std::fmod(m_Clock, Period);
    return t < Flash ? std::sin(3.14159265f * t / Flash) : 0.0f;
}

engine::GameObject* GemSparkle::GetGlint() const {
    return m_Glint ? m_Glint.Get() : nullptr;
}

void GemSparkle::LateUpdate() {
    if (!m_Glint || Period <= 0.0f)
        return;
    const float before = m_Clock;
    m_Clock += engine::Time::GetDeltaTime();
    if (std::floor(m_Clock / Period) != std::floor(before / Period))
        ++m_Flashes;
    const float glow = GetGlow();
    if (glow <= 0.0f) {
        if (m_Glint->IsActiveSelf())
            m_Glint->SetActive(false);
        return;
    }
    const engine::Camera* cam = engine::Camera::GetMain();
    if (cam == nullptr)
        return;
    if (!m_Glint->IsActiveSelf())
        m_Glint->SetActive(true);
    engine::Transform& t = m_Glint->GetTransform();
    const engine::Transform& view = cam->GetTransform();
    const engine::Vector3 f = kFacets[m_Flashes % kFacetCount] * Size;
    const engine::Vector3 centre = GetTransform().TransformPoint(engine::Vector3(0.0f, Height, 0.0f));
    t.SetPosition(centre + view.GetRight() * f.x + view.GetUp() * f.y - view.GetForward() * f.z);
    // Facing the camera, turning a little as it flashes.
    const float phase = std::fmod(m_Clock, Period) / Flash;
    t.SetRotation(view.GetRotation() * engine::Euler(0.0f, 0.0f, 20.0f + 40.0f * phase));
    t.SetLocalScale(engine::Vector3(Size * glow));
}

}  // namespace game
