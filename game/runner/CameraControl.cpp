/*
 * Computes the camera's position and aim from the avatar's top point plus two offsets, one for the
 * place and one for the look-at. SwitchCamMode remembers the old preset and tweens Scale from 0 to
 * 1; Place mixes the old and new offsets by Scale. LateUpdate calls Place once Init has stored the
 * transform, while ResetCamera can call it at any time.
 */
#include "game/runner/CameraControl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"

namespace game {

namespace {

// A negative value turns into a huge size_t and so lands on 4, like any value that is too large.
size_t Index(CameraAnglePreset preset) {
    return std::clamp<size_t>(static_cast<size_t>(preset), 0, 4);
}

}  // namespace

void CameraControl::Awake() {
    Inst = engine::Ref<CameraControl>(this);
    // Equal old and current presets make the blend give the same view whatever Scale holds.
    OldCameraAnglePreset = m_CameraAnglePreset;
}

void CameraControl::Init() {
    m_Transform = engine::Ref<engine::Transform>(&GetTransform());
}

void CameraControl::SwitchCamMode(CameraAnglePreset newMode, float time) {
    OldCameraAnglePreset = m_CameraAnglePreset;
    m_CameraAnglePreset = newMode;
    m_ScaleTween.Kill();
    Scale = 0;
    m_ScaleTween = engine::Tween::To([this] { return Scale; }, [this](float s) { Scale = s; }, 1.0f, time)
                       .SetTarget(this);
    // Loads the test offsets with the new preset, so tuning starts from its values. In test mode
    // both ends of the blend read these offsets, so the view changes at once.
    _TestOffset = m_PresetOffsets[Index(newMode)];
    _TestLookAtOffset = m_PresetLookAtOffsets[Index(newMode)];
}

void CameraControl::ResetCamera() {
    Place();
}

void CameraControl::Update() {
    // Fires on every frame the button is held, so listeners must cope with repeats.
    if (engine::Input::GetMouseButton(0))
        EvtDispatcher::Trigger(Events::OnTouchStart);
}

void CameraControl::LateUpdate() {
    if (m_Transform)
        Place();
}

engine::Vector3 CameraControl::GetCameraOffset() const {
    if (IsTest)
        return _TestOffset + m_Offset;
    return m_PresetOffsets[Index(m_CameraAnglePreset)] + m_Offset;
}

engine::Vector3 CameraControl::GetOldCameraOffset() const {
    if (IsTest)
        return _TestOffset + m_Offset;
    return m_PresetOffsets[Index(OldCameraAnglePreset)] + m_Offset;
}

engine::Vector3 CameraControl::GetCameraLookAtOffset() const {
    if (IsTest)
        return _TestLookAtOffset + m_LookAtOffset;
    return m_PresetLookAtOffsets[Index(m_CameraAnglePreset)] + m_LookAtOffset;
}

engine::Vector3 CameraControl::GetOldCameraLookAtOffset() const {
    if (IsTest)
        return _TestLookAtOffset + m_LookAtOffset;
    return m_PresetLookAtOffsets[Index(OldCameraAnglePreset)] + m_LookAtOffset;
}

bool CameraControl::GetCameraLockStatus() const {
    return m_LockCameraPosition || m_PresetLockCameraPosition[Index(m_CameraAnglePreset)];
}

engine::Vector3 CameraControl::GetPlayerPosition() const {
    // Stands in for the avatar's top while there is no player.
    engine::Vector3 position{0.0f, 1.0f, 0.0f};
    if (GameContral::Inst && GameContral::Inst->player != nullptr)
        position = GameContral::Inst->player->GetPlayerTop();
    if (GetCameraLockStatus())
        position *= k_CenteredScale;
    return position;
}

void CameraControl::Place() {
    // ResetCamera may run before Init; it then places the camera's own transform.
    engine::Transform& self = m_Transform ? *m_Transform : GetTransform();
    const engine::Vector3 p = GetPlayerPosition();
    const float s = std::clamp(Scale, 0.0f, 1.0f);
    const engine::Vector3 oldOffset = GetOldCameraOffset();
    const engine::Vector3 oldLookAt = GetOldCameraLookAtOffset();
    // Halfway from Behind to Boss, with no extra offset, the height is 3.4 + (8 - 3.4) * 0.5 =
    // 5.7.
    const engine::Vector3 o = oldOffset + (GetCameraOffset() - oldOffset) * s;
    const engine::Vector3 l = oldLookAt + (GetCameraLookAtOffset() - oldLookAt) * s;
    const engine::Vector3 c = p + o;
    if (m_CameraAnglePreset == CameraAnglePreset::Behind) {
        // Sideways the camera closes 8 % of the gap per frame (not per second), so steering feels
        // soft while height and distance stay locked to the avatar.
        const float x = self.GetPosition().x;
        const float newX = x + (c.x - x) * 0.08f;
        self.SetPosition({newX, c.y, c.z});
        // Aims from newX rather than the avatar's x, so the sideways lag shifts the view without
        // turning it.
        self.LookAt({newX + l.x, p.y + l.y, p.z + l.z});
    } else {
        self.SetPosition(c);
        self.LookAt(p + l);
    }
}

}  // namespace game
