// Light: the scene's directional light (shining along its transform's +Z) and the ambient colour.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Light : public Behaviour {
    POLYPOD_COMPONENT(Light)
public:
    ~Light() override;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled light, or nullptr (the renderer then uses a default from above).
    static Light* GetMain();

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float i) { m_Intensity = i; }
    /// Added to every lit surface (sky light).
    const Color& GetAmbientColor() const { return m_Ambient; }
    void SetAmbientColor(const Color& c) { m_Ambient = c; }
    bool GetShadows() const { return m_Shadows; }
    void SetShadows(bool on) { m_Shadows = on; }
    /// Side of the square area around the view centre that the shadow map covers, world units.
    float GetShadowDistance() const { return m_ShadowDistance; }
    void SetShadowDistance(float d) { m_ShadowDistance = d; }
    /// 0 (no darkening) to 1 (shadowed parts get ambient light only).
    float GetShadowStrength() const { return m_ShadowStrength; }
    void SetShadowStrength(float s) { m_ShadowStrength = s; }

    /// The direction the light travels, world space, unit length.
    Vector3 GetDirection() const;

private:
    Color m_Color{1.0f, 0.96f, 0.88f, 1.0f};
    float m_Intensity = 1.0f;
    Color m_Ambient{0.42f, 0.46f, 0.55f, 1.0f};
    bool m_Shadows = true;
    float m_ShadowDistance = 30.0f;
    float m_ShadowStrength = 0.65f;
};

}  // namespace engine
