// CameraControl: places the runner camera after every frame relative to a point on the avatar,
// from one of five view presets, blending between presets when the level switches view; also
// reports a held pointer as OnTouchStart.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/runner/CameraAnglePreset.h"

namespace game {

class CameraControl : public engine::Behaviour {
    POLYPOD_COMPONENT(CameraControl)
public:
    static inline engine::Ref<CameraControl> Inst;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("CameraAnglePreset", m_CameraAnglePreset);
        v("Offset", m_Offset);
        v("LookAtOffset", m_LookAtOffset);
        v("LockCameraPosition", m_LockCameraPosition);
        v("IsTest", IsTest);
        v("TestOffset", _TestOffset);
        v("TestLookAtOffset", _TestLookAtOffset);
    }
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    /// From now on the camera is placed after every frame (it stays where the scene put it before).
    void Init();
    /// Blends from the current preset to newMode over time seconds of scaled time.
    void SwitchCamMode(CameraAnglePreset newMode, float time);
    /// Places the camera once for the current blend.
    void ResetCamera();

    CameraAnglePreset GetCameraAnglePreset() const { return m_CameraAnglePreset; }
    bool IsInitialized() const { return static_cast<bool>(m_Transform); }

    /// The preset being blended from.
    CameraAnglePreset OldCameraAnglePreset = CameraAnglePreset::Behind;
    /// The blend from the old preset (0) to the current one (1).
    float Scale = 0;
    /// A tuning aid: use the test offsets instead of the preset tables.
    bool IsTest = false;
    engine::Vector3 _TestOffset{0.0f};
    engine::Vector3 _TestLookAtOffset{0.0f};

    /// Multiplies the target point of a locked preset: zeroes its X so the camera centres.
    static inline const engine::Vector3 k_CenteredScale{0.0f, 1.0f, 1.0f};

private:
    engine::Vector3 GetCameraOffset() const;
    engine::Vector3 GetOldCameraOffset() const;
    engine::Vector3 GetCameraLookAtOffset() const;
    engine::Vector3 GetOldCameraLookAtOffset() const;
    bool GetCameraLockStatus() const;
    engine::Vector3 GetPlayerPosition() const;
    void Place();

    CameraAnglePreset m_CameraAnglePreset = CameraAnglePreset::Behind;
    engine::Vector3 m_Offset{0.0f};
    engine::Vector3 m_LookAtOffset{0.0f};
    bool m_LockCameraPosition = false;
    std::array<engine::Vector3, 5> m_PresetOffsets{{
        {0.0f, 3.4f, -5.9f},
        {5.5f, 12.0f, -16.0f},
        {4.33f, -1.5f, -6.07f},
        {12.9f, 8.0f, -15.21f},
        {0.0f, 0.0f, 0.0f},
    }};
    std::array<engine::Vector3, 5> m_PresetLookAtOffsets{{
        {0.0f, 2.0f, 6.0f},
        {0.0f, 0.0f, 4.0f},
        {-2.32f, -1.77f, 8.19f},
        {0.0f, 0.0f, 1.64f},
        {0.0f, 0.0f, 0.0f},
    }};
    std::array<bool, 5> m_PresetLockCameraPosition{false, false, true, false, false};
    engine::Ref<engine::Transform> m_Transform;
    engine::Tween m_ScaleTween;
};

}  // namespace game
