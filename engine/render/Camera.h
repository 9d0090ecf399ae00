// Camera: renders the scene from its transform (looking along local +Z) and converts between
// world, viewport and screen points. The projection math works headless, using Screen's size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor = 0,  // colour and depth
    Depth = 1,       // depth only (draw over the cameras before)
    Nothing = 2,
};
inline constexpr EnumName kCameraClearFlagsNames[] = {POLYPOD_ENUM_NAME(CameraClearFlags, SolidColor),
                                                      POLYPOD_ENUM_NAME(CameraClearFlags, Depth),
                                                      POLYPOD_ENUM_NAME(CameraClearFlags, Nothing)};
constexpr EnumNames EnumNamesOf(CameraClearFlags) {
    return {"CameraClearFlags", kCameraClearFlagsNames};
}

class Camera : public Behaviour {
    POLYPOD_COMPONENT(Camera)
public:
    ~Camera() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled screen camera on an object named "MainCamera" or with the "MainCamera"
    /// flag set, else the first enabled screen camera; nullptr when there is none.
    static Camera* GetMain();
    /// Enabled cameras in the loaded scenes, sorted by depth (stable).
    static std::vector<Camera*> GetAllCameras();

    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    /// Vertical field of view in degrees.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    /// Width / height the field of view was framed for; on a narrower target the vertical field
    /// widens so the horizontal extent stays (0 keeps the vertical field on every shape).
    float GetFitAspect() const { return m_FitAspect; }
    void SetFitAspect(float aspect) { m_FitAspect = aspect; }
    /// The vertical field of view drawn with, in degrees, after fitting to the aspect.
    float GetEffectiveFieldOfView() const;
    /// Half the vertical size of the view in world units when orthographic.
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    float GetNearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float d) { m_Near = d; }
    float GetFarClipPlane() const { return m_Far; }
    void SetFarClipPlane(float d) { m_Far = d; }
    const Color& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& c) { m_BackgroundColor = c; }
    CameraClearFlags GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_ClearFlags = flags; }
    /// Cameras draw in ascending depth.
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    /// Bit n set: objects on layer n are drawn.
    int GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    /// Normalised viewport rectangle (x, y, width, height), origin bottom-left.
    const Vector4& GetRect() const { return m_Rect; }
    void SetRect(const Vector4& rect) { m_Rect = rect; }
    /// Distance fog towards the background colour; 0 for none (try 0.01).
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float d) { m_FogDensity = d; }
    /// Colour grading of lit surfaces and the background: saturation (1 keeps), contrast around
    /// mid-grey (1 keeps), then a multiply by the tint.
    float GetGradeSaturation() const { return m_GradeSaturation; }
    void SetGradeSaturation(float s) { m_GradeSaturation = s; }
    float GetGradeContrast() const { return m_GradeContrast; }
    void SetGradeContrast(float c) { m_GradeContrast = c; }
    const Color& GetGradeTint() const { return m_GradeTint; }
    void SetGradeTint(const Color& c) { m_GradeTint = c; }
    /// A colour as this camera's grading shows it (what the lit shader does per pixel).
    Color Grade(const Color& c) const;
    bool GetMainCameraTag() const { return m_MainCamera; }
    void SetMainCameraTag(bool main) { m_MainCamera = main; }
    /// The RenderTexture this camera draws into instead of the screen; empty for the screen.
    /// Such a camera is never the main camera.
    const std::string& GetTargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(std::string name) { m_TargetTexture = std::move(name); }

    /// The render target size in pixels: the frame being drawn, else Screen's size.
    static Vector2 GetTargetSize();
    /// This camera's pixel rectangle (x, y, width, height) in the target (its RenderTexture's
    /// size for a camera with one).
    Vector4 GetPixelRect() const;
    float GetAspect() const;

    /// World to view space (left-handed: +Z ahead of the camera).
    Matrix4x4 GetViewMatrix() const;
    /// View to GL clip space.
    Matrix4x4 GetProjectionMatrix() const;

    /// Pixels (origin bottom-left) in x, y; z is the distance in front of the camera in world
    /// units (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Viewport coordinates (0..1 across this camera's rectangle) in x, y; z as above.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The world point at pixel (x, y) and z world units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// The ray from the near plane through the pixel, pointing away from the camera.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

private:
    bool m_Orthographic = false;
    float m_FieldOfView = 60.0f;
    float m_FitAspect = 0.0f;
    float m_OrthographicSize = 5.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    Color m_BackgroundColor{0.49f, 0.71f, 0.90f, 1.0f};
    CameraClearFlags m_ClearFlags = CameraClearFlags::SolidColor;
    float m_Depth = 0.0f;
    int m_CullingMask = -1;
    Vector4 m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_MainCamera = false;  // the "MainCamera" tag
    float m_FogDensity = 0.0f;
    float m_GradeSaturation = 1.0f;
    float m_GradeContrast = 1.0f;
    Color m_GradeTint = Color::White();
    std::string m_TargetTexture;
};

}  // namespace engine
