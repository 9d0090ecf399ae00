// UGUISpriteAnimation: frame-by-frame animation of the UI image on its object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class UGUISpriteAnimation : public engine::Behaviour {
    POLYPOD_COMPONENT(UGUISpriteAnimation)
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("SpriteFrames", SpriteFrames);
        v("FPS", FPS);
        v("Foward", Foward);
        v("AutoPlay", AutoPlay);
        v("Loop", Loop);
    }
    void Start() override;
    void Update() override;

    void Play();
    void PlayReverse();
    void Pause() { IsPlaying = false; }
    /// Plays on in the current direction; only when paused.
    void Resume();
    /// Shows frame 0 and stops.
    void Stop();
    /// Shows frame 0 and plays forward.
    void Rewind();

    int GetCurrentFrame() const { return m_CurFrame; }

    /// Sprite paths under the content root, in order.
    std::vector<std::string> SpriteFrames;
    float FPS = 5.0f;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    bool IsPlaying = false;

private:
    void ShowFrame(int frame);

    int m_CurFrame = 0;
    float m_Delta = 0.0f;  // seconds since the last frame change
};

}  // namespace game
