/*
 * Steps an index through SpriteFrames and hands the path at that index to the Image on the same
 * object. Play, PlayReverse, Resume and Pause only set flags and keep the current frame. Update
 * does the stepping, while Stop and Rewind return to frame 0 and clear the elapsed time.
 */
#include "game/foundation/UGUISpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void UGUISpriteAnimation::Start() {
    if (AutoPlay)
        Play();
    else
        IsPlaying = false;
}

void UGUISpriteAnimation::Update() {
    const int count = static_cast<int>(SpriteFrames.size());
    if (!IsPlaying || count == 0)
        return;
    m_Delta += engine::Time::GetDeltaTime();
    // At 5 FPS a sprite stays for just over 0.2 s. The excess is dropped, so a long game frame
    // advances one sprite, not several.
    if (m_Delta <= 1.0f / FPS)
        return;
    m_Delta = 0.0f;
    int next = Foward ? m_CurFrame + 1 : m_CurFrame - 1;
    if (next >= count) {
        // Without Loop the end sprite stays shown and m_CurFrame stays on it.
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        next = 0;
    } else if (next < 0) {
        if (!Loop) {
            IsPlaying = false;
            return;
        }
        next = count - 1;
    }
    ShowFrame(next);
}

void UGUISpriteAnimation::ShowFrame(int frame) {
    m_CurFrame = frame;
    if (frame < 0 || frame >= static_cast<int>(SpriteFrames.size()))
        return;
    if (auto* image = GetComponent<engine::Image>())
        image->SetSprite(SpriteFrames[static_cast<size_t>(frame)]);
}

void UGUISpriteAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void UGUISpriteAnimation::Resume() {
    if (!IsPlaying)
        IsPlaying = true;
}

void UGUISpriteAnimation::Stop() {
    ShowFrame(0);
    m_Delta = 0.0f;
    IsPlaying = false;
}

void UGUISpriteAnimation::Rewind() {
    ShowFrame(0);
    m_Delta = 0.0f;
    Play();
}

}  // namespace game
