/*
 * Turns a transform and lens settings into view and projection matrices, and maps points between
 * world, viewport (0 to 1 across the camera's rectangle) and target pixels. The target size gives
 * the pixel rectangle, that gives the aspect, and the aspect feeds both the field of view and the
 * projection, so matrices and point conversions agree. In converted points z is the distance along
 * the camera's forward axis, not a depth-buffer value. Enabled cameras sit in a shared registry,
 * from which the main camera and the depth-sorted list are picked.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/FrameTarget.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

namespace detail {
// Shared, writable state: while either side is zero, GetTargetSize uses the screen size instead.
Vector2& CurrentTargetSize() {
    static Vector2 size{0.0f};
    return size;
}
}  // namespace detail

using Registry = detail::RenderRegistry<Camera>;

Camera::~Camera() {
    Registry::Remove(this);
}

void Camera::Visit(FieldVisitor& v) {
    Behaviour::Visit(v);
    v("Orthographic", m_Orthographic);
    v("FieldOfView", m_FieldOfView);
    v("FitAspect", m_FitAspect);
    v("OrthographicSize", m_OrthographicSize);
    v("NearClipPlane", m_Near);
    v("FarClipPlane", m_Far);
    v("BackgroundColor", m_BackgroundColor);
    v("ClearFlags", m_ClearFlags);
    v("Depth", m_Depth);
    v("CullingMask", m_CullingMask);
    v("Rect", m_Rect);
    v("MainCamera", m_MainCamera);
    v("FogDensity", m_FogDensity);
    v("GradeSaturation", m_GradeSaturation);
    v("GradeContrast", m_GradeContrast);
    v("GradeTint", m_GradeTint);
    v("TargetTexture", m_TargetTexture);
}

// Saturation scales the distance from the colour's brightness, contrast the distance from 0.5,
// then the tint multiplies. Pure red with saturation 0 becomes 0.299 in each channel; contrast 2
// then makes it 0.098. Alpha passes through.
Color Camera::Grade(const Color& c) const {
    const float luma = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    auto one = [&](float v, float tint) {
        v = luma + (v - luma) * m_GradeSaturation;
        v = 0.5f + (v - 0.5f) * m_GradeContrast;
        return std::clamp(v * tint, 0.0f, 1.0f);
    };
    return {one(c.r, m_GradeTint.r), one(c.g, m_GradeTint.g), one(c.b, m_GradeTint.b), c.a};
}

void Camera::OnEnable() {
    Registry::Add(this);
}
void Camera::OnDisable() {
    Registry::Remove(this);
}

std::vector<Camera*> Camera::GetAllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry::Items()) {
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    }
    // Stable, so cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->m_Depth < b->m_Depth; });
    return out;
}

// Cameras that draw to a texture don't count. The first one flagged or named as main wins,
// otherwise the first active one; null if there is none.
Camera* Camera::GetMain() {
    Camera* first = nullptr;
    for (Camera* c : Registry::Items()) {
        if (!c->IsActiveAndEnabled() || !c->m_TargetTexture.empty())
            continue;
        if (c->m_MainCamera || c->GetGameObject().GetName() == "MainCamera")
            return c;
        if (first == nullptr)
            first = c;
    }
    return first;
}

Vector2 Camera::GetTargetSize() {
    Vector2 s = detail::CurrentTargetSize();
    if (s.x > 0.0f && s.y > 0.0f)
        return s;
    return {static_cast<float>(std::max(1, Screen::GetWidth())),
            static_cast<float>(std::max(1, Screen::GetHeight()))};
}

// A rectangle of (0.5, 0, 0.5, 1) on a 1920 by 1080 target gives (960, 0, 960, 1080). The minimum
// of one pixel keeps GetAspect from dividing by zero.
Vector4 Camera::GetPixelRect() const {
    Vector2 s = m_TargetTexture.empty() ? GetTargetSize() : Vector2(static_cast<float>(RenderTexture::kSize));
    return {m_Rect.x * s.x, m_Rect.y * s.y, std::max(1.0f, m_Rect.z * s.x), std::max(1.0f, m_Rect.w * s.y)};
}

float Camera::GetAspect() const {
    Vector4 r = GetPixelRect();
    return r.z / r.w;
}

Matrix4x4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera's frame without scale: a scaled parent must not stretch the view.
    Matrix4x4 world = TRS(t.GetPosition(), t.GetRotation(), Vector3(1.0f));
    return glm::inverse(world);
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference.
    float nearPlane = std::max(1e-4f, m_Near);
    float farPlane = std::max(nearPlane + 1e-3f, m_Far);
    if (m_Orthographic) {
        // The size is half the view's height: 5 at aspect 2 shows an area 20 wide and 10 high.
        float h = m_OrthographicSize;
        float w = h * GetAspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    float fov = GetEffectiveFieldOfView() * kDeg2Rad;
    return glm::perspectiveLH_NO(fov, GetAspect(), nearPlane, farPlane);
}

// On a target narrower than m_FitAspect the vertical angle widens so that the framed width still
// fits. With 60 degrees, a fit aspect of 2 and a real aspect of 1, the result is about 98 degrees.
// Zero or less turns this off.
float Camera::GetEffectiveFieldOfView() const {
    const float fov = std::clamp(m_FieldOfView, 1e-2f, 179.0f);
    const float aspect = GetAspect();
    if (m_FitAspect <= 0.0f || aspect >= m_FitAspect)
        return fov;
    // Same tangent of the horizontal half-angle as at the framed aspect.
    const float tanHalf = std::tan(fov * kDeg2Rad * 0.5f) * m_FitAspect / aspect;
    return std::clamp(2.0f * std::atan(tanHalf) / kDeg2Rad, 1e-2f, 179.0f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = GetViewMatrix() * Vector4(world, 1.0f);
    Vector4 clip = GetProjectionMatrix() * view;
    float w = clip.w;
    // In perspective, w is 0 for a point in the camera's own plane. A tiny value of the same sign
    // avoids the division by zero.
    if (std::abs(w) < 1e-7f)
        w = w < 0.0f ? -1e-7f : 1e-7f;
    Vector2 ndc(clip.x / w, clip.y / w);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Vector4 r = GetPixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

// Undoes WorldToViewportPoint, with z as the distance ahead of the camera. In perspective the
// offset grows with z, so at z = 0 every viewport point lands on the camera itself.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    Vector3 local;
    if (m_Orthographic) {
        float h = m_OrthographicSize;
        local = {ndc.x * h * GetAspect(), ndc.y * h, viewport.z};
    } else {
        float tanHalf = std::tan(GetEffectiveFieldOfView() * kDeg2Rad * 0.5f);
        local = {ndc.x * tanHalf * GetAspect() * viewport.z, ndc.y * tanHalf * viewport.z, viewport.z};
    }
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector4 r = GetPixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

// Two points one unit apart in depth give the direction for both projections: parallel rays in
// orthographic, spreading ones in perspective. The ray starts at the near distance, not at the
// camera.
Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_Near});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_Near + 1.0f});
    return {nearPoint, SafeNormalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector4 r = GetPixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w});
}

}  // namespace engine
